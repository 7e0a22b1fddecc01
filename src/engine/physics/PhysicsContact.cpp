/*
 * Hands a listener's questions and changes straight to the solver's arbiter for the touching pair,
 * keeping no copy of its own.
 */
#include "engine/physics/PhysicsContact.h"

#include <chipmunk/chipmunk.h>

namespace engine {

float PhysicsContactPreSolve::getRestitution() const {
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}
void PhysicsContactPreSolve::setRestitution(float restitution) {
    // Lasts for this step only, as the solver multiplies the two shapes' values afresh on the next
    // one.
    cpArbiterSetRestitution(_arbiter, restitution);
}
float PhysicsContactPreSolve::getFriction() const {
    return static_cast<float>(cpArbiterGetFriction(_arbiter));
}
void PhysicsContactPreSolve::setFriction(float friction) {
    cpArbiterSetFriction(_arbiter, friction);
}
void PhysicsContactPreSolve::ignore() {
    // Works even when the listener returns true.
    cpArbiterIgnore(_arbiter);
}

float PhysicsContactPostSolve::getRestitution() const {
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}
float PhysicsContactPostSolve::getFriction() const {
    return static_cast<float>(cpArbiterGetFriction(_arbiter));
}
Vec2 PhysicsContactPostSolve::getTotalImpulse() const {
    // Friction is included, not just the push along the normal.
    cpVect j = cpArbiterTotalImpulse(_arbiter);
    return {static_cast<float>(j.x), static_cast<float>(j.y)};
}

} // namespace engine
