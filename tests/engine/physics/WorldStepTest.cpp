// Stepping: gravity, landing, impulses and velocities, substeps, speed, and a dynamic body
// moving its node.
#include "PhysicsFixture.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace korvo::test {

using WorldStep = PhysicsFixture;

TEST_F(WorldStep, BoxFallingUnderGravityLandsOnStaticFloor) {
    addFloor(); // top surface at y = 5
    Node* box = addBox(scene, {100, 200}, {30, 30}, true);
    harness.step(120);
    EXPECT_NEAR(box->getPositionY(), 5, 0.5);
    EXPECT_NEAR(box->getPositionX(), 100, 0.5);
    EXPECT_NEAR(box->getPhysicsBody()->getVelocity().y, 0, 1);
    EXPECT_NEAR(box->getRotation(), 0, 0.5);
    EXPECT_EQ(log.count("begin"), 1);
}

TEST_F(WorldStep, DensityZeroBodyWeighsOneAndJumpsWithTheImpulse) {
    addFloor();
    Node* hero = addBox(scene, {100, 5}, {30, 30}, true, kHeroMaterial);
    PhysicsBody* body = hero->getPhysicsBody();
    body->setRotationEnable(false);
    EXPECT_FLOAT_EQ(body->getMass(), 1);
    harness.step(10); // settle on the floor

    float startY = hero->getPositionY();
    Vec2 v = body->getVelocity();
    body->setVelocity({v.x, 0});
    body->applyImpulse({0, 725});
    EXPECT_NEAR(body->getVelocity().y, 725, 1e-3);

    float top = startY;
    for (int i = 0; i < 60; ++i) {
        harness.step();
        top = std::max(top, hero->getPositionY());
    }
    // v^2 / 2g = 725^2 / 4000 = 131.4
    EXPECT_NEAR(top - startY, 131.4, 2.0);
}

TEST_F(WorldStep, MassFollowsDensityAndArea) {
    PhysicsBody* fragment = PhysicsBody::createBox({15, 15});
    EXPECT_FLOAT_EQ(fragment->getMass(), 0.1f * 225);
    fragment->addShape(PhysicsShape::createBox({10, 10}, PhysicsMaterial(0, 0, 0), {20, 0}));
    EXPECT_FLOAT_EQ(fragment->getMass(), 0.1f * 225); // a shape without density adds nothing
    PhysicsBody* still = PhysicsBody::createBox({15, 15});
    still->setDynamic(false);
    EXPECT_EQ(still->getMass(), 0);
}

TEST_F(WorldStep, VelocityMovesTheNodeAndSpeedZeroStopsTheWorld) {
    world->setGravity({0, 0});
    Node* box = addBox(scene, {0, 0}, {10, 10}, true);
    box->getPhysicsBody()->setVelocity({60, 0});
    harness.step(60);
    EXPECT_NEAR(box->getPositionX(), 60, 0.01);

    world->setSpeed(0);
    harness.step(30);
    EXPECT_NEAR(box->getPositionX(), 60, 0.01);

    world->setSpeed(1);
    harness.step(30);
    EXPECT_NEAR(box->getPositionX(), 90, 0.01);
}

TEST_F(WorldStep, SubstepsSplitTheFrame) {
    // One frame of free fall from rest with n solver steps of dt/n (each moves with the
    // velocity it starts with, then gravity acts) falls g dt^2 (n - 1) / (2n).
    const double dt = Director::kFrameTime;
    for (int n : {1, 10}) {
        SCOPED_TRACE(n);
        world->setSubsteps(n);
        Node* box = addBox(scene, {0, 1000}, {10, 10}, true);
        harness.step();
        EXPECT_NEAR(1000 - box->getPositionY(), 2000 * dt * dt * (n - 1) / (2.0 * n), 1e-3);
        EXPECT_NEAR(box->getPhysicsBody()->getVelocity().y, -2000 * dt, 1e-3);
        box->removeFromParent();
    }
}

TEST_F(WorldStep, TurningBodyTurnsItsNodeClockwise) {
    world->setGravity({0, 0});
    Node* box = addBox(scene, {200, 200}, {20, 20}, true);
    box->getPhysicsBody()->setAngularVelocity(1); // counter-clockwise, radians per second
    harness.step(60);
    EXPECT_NEAR(box->getRotation(), -57.2958, 0.05);
    // It turns about its centre: the centre of the content stays put.
    Vec2 centre = box->convertToWorldSpace({10, 10});
    EXPECT_NEAR(centre.x, 210, 0.01);
    EXPECT_NEAR(centre.y, 210, 0.01);
}

TEST_F(WorldStep, RotationLockKeepsTheBodyStraight) {
    world->setGravity({0, 0});
    Node* box = addBox(scene, {0, 0}, {20, 20}, true);
    box->getPhysicsBody()->setRotationEnable(false);
    box->getPhysicsBody()->setAngularVelocity(3);
    // An off-centre push would spin a free body.
    cpBodyApplyImpulseAtLocalPoint(box->getPhysicsBody()->getCPBody(), cpv(0, 100), cpv(10, 0));
    harness.step(30);
    EXPECT_EQ(box->getRotation(), 0);
}

TEST_F(WorldStep, NodePlacedByTheGameCarriesItsDynamicBody) {
    world->setGravity({0, 0});
    Node* box = addBox(scene, {0, 0}, {10, 10}, true);
    box->getPhysicsBody()->setVelocity({60, 0});
    harness.step(10);
    box->setPosition({500, 300}); // a reset or a teleport
    harness.step(1);
    EXPECT_NEAR(box->getPositionX(), 501, 0.01);
    EXPECT_NEAR(box->getPositionY(), 300, 0.01);
    EXPECT_NEAR(box->getPhysicsBody()->getVelocity().x, 60, 1e-3);
}

} // namespace korvo::test
