/*
 * Replaces an element's physics body with a box measured from its current content size, so a
 * caller must set the new size first.
 */
#include "elements/SolidBody.h"

#include "engine/physics/PhysicsBody.h"
#include "play/BaseElementNode.h"

using namespace engine;

void rebuildSensedBox(BaseElementNode& element) {
    if (PhysicsBody* old = element.getPhysicsBody()) {
        old->removeFromWorld();
        element.setPhysicsBody(nullptr); // the only component an element carries
    }
    PhysicsBody* body = PhysicsBody::createBox(element.getContentSize());
    element.initBodyWithTouchSensors(body);
    element.setPhysicsBody(body);
}
