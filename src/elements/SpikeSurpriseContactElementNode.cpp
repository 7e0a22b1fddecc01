/*
 * Passes physics contacts on to the parent spike, a beginning contact as showSpike and an ending
 * one as hideSpike, once initWithPoints has given the zone its body.
 */
#include "elements/SpikeSurpriseContactElementNode.h"

#include "elements/SpikeSurpriseElementNode.h"
#include "engine/physics/PhysicsBody.h"

using namespace engine;

SpikeSurpriseContactElementNode* SpikeSurpriseContactElementNode::create() {
    return createWithInit<SpikeSurpriseContactElementNode>();
}

void SpikeSurpriseContactElementNode::initWithPoints(const Vec2&, const Vec2&) {
    if (PhysicsBody* old = getPhysicsBody()) {
        old->removeFromWorld();
        setPhysicsBody(nullptr);
    }
    // Lifting the box by half its height makes it span x -200..200 and y 0..50 from the content
    // centre.
    PhysicsBody* body = PhysicsBody::createBox(Size(kZoneWidth, kZoneHeight), PHYSICSBODY_MATERIAL_DEFAULT,
                                               Vec2(0, kZoneHeight / 2));
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

bool SpikeSurpriseContactElementNode::eventBeginContact(bool) {
    // With no parent, or one of another kind, the cast gives null and nothing happens.
    if (auto* spike = dynamic_cast<SpikeSurpriseElementNode*>(getParent())) spike->showSpike();
    return false;
}

void SpikeSurpriseContactElementNode::eventEndContact() {
    if (auto* spike = dynamic_cast<SpikeSurpriseElementNode*>(getParent())) spike->hideSpike();
}
