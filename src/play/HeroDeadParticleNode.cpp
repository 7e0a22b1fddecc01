/*
 * A white square is tinted with setColor, given a body by addBody and then thrown by goImpulse,
 * which does nothing if there is no body yet.
 */
#include "play/HeroDeadParticleNode.h"

#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/LayerColor.h"

#include <cmath>

using namespace engine;

HeroDeadParticleNode* HeroDeadParticleNode::create() {
    return createWithInit<HeroDeadParticleNode>();
}

bool HeroDeadParticleNode::init() {
    if (!Node::init()) return false;
    layer = LayerColor::create(Color4B(255, 255, 255, 255), kSide, kSide);
    if (!layer) return false;
    addChild(layer);
    setContentSize(Size(kSide, kSide));
    return true;
}

void HeroDeadParticleNode::setColor(const Color3B& color) {
    // Only the square is tinted; the node's own colour is left as it was.
    if (layer) layer->setColor(color);
}

void HeroDeadParticleNode::addBody() {
    PhysicsBody* body = PhysicsBody::createBox(Size(kSide, kSide));
    body->setCategoryBitmask(1);
    body->setContactTestBitmask(-1);
    body->setCollisionBitmask(8);
    setPhysicsBody(body);
}

void HeroDeadParticleNode::goImpulse(float angle) {
    PhysicsBody* body = getPhysicsBody();
    if (!body) return;
    body->setAngularVelocity(10);
    // The draw gives -90 to 90, so an angle of 30 ends between -60 and 120. The cast keeps the
    // subtraction signed.
    const float degrees = float(int(engine::random() % 181) - 90) + angle;
    const float rad = degrees * 0.017453292f;
    body->applyImpulse(Vec2(kImpulse * std::cos(rad), kImpulse * std::sin(rad)));
}
