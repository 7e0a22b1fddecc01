// The scene and node entry points that the physics library provides.
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>

namespace engine {

Scene* Scene::createWithPhysics() {
    Scene* scene = create();
    if (scene) scene->setPhysicsSystem(std::make_unique<PhysicsWorld>(scene));
    return scene;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    setPhysicsSystem(std::make_unique<PhysicsWorld>(this));
    return true;
}

// Null when the scene has no physics system or holds one of another type.
PhysicsWorld* Scene::getPhysicsWorld() const {
    return dynamic_cast<PhysicsWorld*>(getPhysicsSystem());
}

// The static_cast relies on nothing but a PhysicsBody being stored under COMPONENT_NAME.
PhysicsBody* Node::getPhysicsBody() const {
    return static_cast<PhysicsBody*>(getComponent(PhysicsBody::COMPONENT_NAME));
}

// Passing the body already attached changes nothing, and null only detaches. The old body is
// removed first, so the name lookup in getPhysicsBody finds the new one.
void Node::setPhysicsBody(PhysicsBody* body) {
    PhysicsBody* current = getPhysicsBody();
    if (current == body) return;
    if (current) removeComponent(PhysicsBody::COMPONENT_NAME);
    if (body) addComponent(body);
}

} // namespace engine
