// Bodies, shapes and nodes changed from inside contact callbacks: safe, applied right after
// the step, and every reported begin still gets its separate.
#include "PhysicsFixture.h"

#include "engine/actions/Action.h"

#include <algorithm>

using namespace engine;

namespace korvo::test {

namespace {
// Looks the body up by address in the list the world reports and never dereferences it. The list
// is kept in a local so that begin and end come from the same container.
bool inWorld(PhysicsWorld* world, PhysicsBody* body) {
    auto all = world->getAllBodies();
    return std::find(all.begin(), all.end(), body) != all.end();
}
} // namespace

// One change to make from inside a contact, with the outcome it should have. The flag staysInWorld
// picks which of the checks after the run apply, so a new case needs it to be right for the body
// of the chosen target.
struct ChangeCase {
    const char* name;
    bool onFloor; // change the floor (true) or the falling box (false)
    std::function<void(Node*)> change;
    bool staysInWorld;
};

class ChangeInsideBegin : public PhysicsFixture, public ::testing::WithParamInterface<ChangeCase> {};

// The floor's top is at y = 5 and the box starts at y = 20, so it falls 15 units before the first
// begin. That begin runs the case's change while the world is locked, and the checks read the
// result after all 30 steps.
TEST_P(ChangeInsideBegin, TakesEffectAfterTheStep) {
    const ChangeCase& c = GetParam();
    Node* floor = addFloor();
    Node* box = addBox(scene, {100, 20}, {30, 30}, true);
    Node* target = c.onFloor ? floor : box;
    PhysicsBody* body = target->getPhysicsBody();
    // Some cases destroy the node or take the component off it. The extra reference keeps the body
    // alive, and its address from being reused, until the last lookup; the release at the end
    // balances it.
    body->retain();
    bool changed = false, lockedDuringChange = false;
    onBegin = [&](PhysicsContact&) {
        // Only the first begin makes the change. In the case that removes the floor node, target
        // may point to a destroyed node afterwards, so a second run must not reach it.
        if (!changed) {
            changed = true;
            lockedDuringChange = world->isLocked();
            c.change(target);
        }
        return true;
    };
    harness.step(30);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(lockedDuringChange);
    EXPECT_EQ(inWorld(world, body), c.staysInWorld);
    // A body that leaves owes one separate for each begin. One that stays keeps its contact
    // unbroken, so no separate at all is expected.
    EXPECT_EQ(log.count("separate"), c.staysInWorld ? 0 : log.count("begin"));
    // The box's body left at first touch, so the node stays about where that step put it. The
    // tolerance of 2 is wider than the 0.5 used below for a box that had time to settle.
    if (!c.staysInWorld && !c.onFloor) {
        EXPECT_NEAR(box->getPositionY(), 5, 2) << "a body out of the world no longer moves its node";
    }
    if (!c.staysInWorld && c.onFloor) {
        EXPECT_LT(box->getPositionY(), -100) << "nothing left to stand on";
    }
    // Reached by the case that disables and enables again: the floor still carries the box, which
    // comes to rest on its top at y = 5.
    if (c.staysInWorld) {
        EXPECT_NEAR(box->getPositionY(), 5, 0.5);
    }
    body->release();
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeInsideBegin,
    ::testing::Values(
        ChangeCase{"DisableBox", false, [](Node* n) { n->getPhysicsBody()->setEnabled(false); }, false},
        ChangeCase{"RemoveBoxFromWorld", false, [](Node* n) { n->getPhysicsBody()->removeFromWorld(); },
                   false},
        ChangeCase{"DisableFloor", true, [](Node* n) { n->getPhysicsBody()->setEnabled(false); }, false},
        ChangeCase{"DisableAndReEnableFloor", true,
                   [](Node* n) {
                       // Both calls fall within the same locked step. Their net effect must be
                       // nothing: the body stays in the world and the running contact is not
                       // closed and opened again.
                       n->getPhysicsBody()->setEnabled(false);
                       n->getPhysicsBody()->setEnabled(true);
                   },
                   true},
        ChangeCase{"RemoveFloorNode", true, [](Node* n) { n->removeFromParent(); }, false},
        ChangeCase{"RemoveFloorComponent", true,
                   [](Node* n) { n->removeComponent(PhysicsBody::COMPONENT_NAME); }, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

using CallbackChanges = PhysicsFixture;

// Here the floor's body remains and only its shapes go. The contact that was just reported still
// has to close once, and the box then drops through where the floor was.
TEST_F(CallbackChanges, ShapesRemovedInsideBeginLeaveAfterTheStep) {
    Node* floor = addFloor();
    Node* box = addBox(scene, {100, 20}, {30, 30}, true);
    onBegin = [&](PhysicsContact&) {
        floor->getPhysicsBody()->removeAllShapes();
        return true;
    };
    harness.step(30);
    EXPECT_TRUE(floor->getPhysicsBody()->getShapes().empty());
    EXPECT_EQ(log.count("begin"), 1);
    EXPECT_EQ(log.count("separate"), 1);
    EXPECT_LT(box->getPositionY(), -100);
}

TEST_F(CallbackChanges, NodeReleasedInsideBeginIsSafe) {
    // The floor's only owner is its parent: removing it destroys the node inside the callback.
    Node* floor = addFloor();
    addBox(scene, {100, 20}, {30, 30}, true);
    // Taken while the floor still exists. Later it serves only as an address to compare with, to
    // find the floor's side of the contact.
    PhysicsShape* floorShape = floor->getPhysicsBody()->getFirstShape();
    // Starts as false, so the test also fails if no separate ever arrives.
    bool separateSawNoNode = false;
    onBegin = [&](PhysicsContact&) {
        // The pointer is cleared straight after the removal, because the node is destroyed by it
        // and a further begin would otherwise use it again.
        if (floor) floor->removeFromParent();
        floor = nullptr;
        return true;
    };
    onSeparate = [&](PhysicsContact& c) {
        // The floor's shape may be in either slot of the contact, so the code checks A and falls
        // back to B.
        PhysicsShape* s = c.getShapeA() == floorShape ? c.getShapeA() : c.getShapeB();
        // At separate time the shape must still lead to its body, while the body no longer has a
        // node. Callbacks that go from a shape to a node must therefore allow for null.
        separateSawNoNode = s->getBody() && s->getBody()->getNode() == nullptr;
    };
    harness.step(15);
    EXPECT_EQ(log.count("begin"), 1);
    EXPECT_EQ(log.count("separate"), 1);
    EXPECT_TRUE(separateSawNoNode);
    // Floor and box made two bodies; with the floor destroyed, only the box is left.
    EXPECT_TRUE(world->getAllBodies().size() == 1);
}

TEST_F(CallbackChanges, BodiesAddedInsideBeginJoinAfterTheStep) {
    // The hero's death throws fragments from inside a contact.
    addFloor();
    addBox(scene, {100, 20}, {30, 30}, true);
    std::vector<Node*> fragments;
    onBegin = [&](PhysicsContact&) {
        // The fragments can cause begins of their own, so the empty check keeps the burst to a
        // single set of twelve.
        if (fragments.empty())
            for (int i = 0; i < 12; ++i) {
                // Fragments start at x = 200, 220 and so on up to 420. Each is 15 wide, which
                // leaves gaps of 5 between neighbours.
                Node* f = addBox(scene, {200.f + i * 20, 40}, {15, 15}, true, kNoBounce, kFragment);
                f->getPhysicsBody()->setAngularVelocity(10);
                // Spin and impulse are given while the body is still waiting to join the world, so
                // neither may be lost when it is added after the step.
                f->getPhysicsBody()->applyImpulse({0, 12000});
                fragments.push_back(f);
            }
        return true;
    };
    harness.step(15);
    ASSERT_EQ(fragments.size(), 12u);
    // Twelve fragments, the floor and the first box make 14.
    EXPECT_EQ(world->getAllBodies().size(), 14u);
    // Still above its starting height of 40, which shows that the upward impulse given inside the
    // callback took effect.
    EXPECT_GT(fragments[0]->getPositionY(), 40);
}

// No step is run anywhere in this test, so each lookup sees the direct result of the call before
// it. It also tells the two ways out apart: a disabled body returns with setEnabled(true), a
// removed one does not.
TEST_F(CallbackChanges, DirectChangesOutsideTheStepApplyAtOnce) {
    Node* floor = addFloor();
    PhysicsBody* body = floor->getPhysicsBody();
    EXPECT_TRUE(inWorld(world, body));
    body->setEnabled(false);
    EXPECT_FALSE(inWorld(world, body));
    body->setEnabled(true);
    EXPECT_TRUE(inWorld(world, body));
    body->removeFromWorld();
    EXPECT_FALSE(inWorld(world, body));
    body->setEnabled(true); // does not bring a removed body back
    EXPECT_FALSE(inWorld(world, body));
    // The parent is the node's only owner, so without this reference removeFromParent would
    // destroy the floor before it could be added again.
    floor->retain();
    floor->removeFromParent();
    scene->addChild(floor); // entering a scene again does
    floor->release();
    EXPECT_TRUE(inWorld(world, body));
}

// The hero's right edge starts at x = 30 and the entry at x = 40. At 360 units a second, or 6 a
// step at 60 steps a second, they meet after about two steps. The 0.3 second move takes about 18
// more, which leaves some 20 of the 40 steps to travel on from x = 500.
TEST_F(CallbackChanges, BodyDisabledForATeleportComesBackAtItsNode) {
    world->setGravity({0, 0});
    Node* hero = addBox(scene, {0, 0}, {30, 30}, true, kHeroMaterial);
    PhysicsBody* body = hero->getPhysicsBody();
    Node* entry = addFloor({40, 0}, {40, 40}, kUnsensedElement);
    onBegin = [&](PhysicsContact&) {
        // While the body is disabled the action alone moves the node. Enabling it at the end of
        // the sequence must pick up the node's new place and not the one where the body left the
        // world.
        body->setEnabled(false);
        hero->runAction(Sequence::create(MoveTo::create(0.3f, {500, 300}),
                                         CallFunc::create([body] { body->setEnabled(true); })));
        // Refusing the contact keeps the entry from pushing the hero back, so its velocity is
        // unchanged when the body returns.
        return false;
    };
    body->setVelocity({360, 0});
    harness.step(40);
    EXPECT_EQ(log.count("begin"), 1);
    EXPECT_EQ(log.count("separate"), 1);
    EXPECT_TRUE(body->isActive());
    EXPECT_NEAR(body->getPosition().x, hero->getPositionX(), 1e-3);
    EXPECT_GT(hero->getPositionX(), 500) << "moving on from the exit with the velocity it had";
    EXPECT_NEAR(hero->getPositionY(), 300, 1e-3);
    (void)entry;
}

TEST_F(CallbackChanges, BodyMadeDynamicInsideBeginStartsFalling) {
    // A block that gives way when it is touched from above.
    addFloor();
    Node* block = addFloor({80, 200}, {60, 20});
    Node* box = addBox(scene, {100, 240}, {20, 20}, true);
    onBegin = [&](PhysicsContact& c) {
        PhysicsBody* b = block->getPhysicsBody();
        // The callback hears other pairs too, such as the box meeting something else, so it acts
        // only if the block is on one side of the contact.
        if (c.getShapeA()->getBody() == b || c.getShapeB()->getBody() == b) b->setDynamic(true);
        return true;
    };
    harness.step(120);
    EXPECT_TRUE(block->getPhysicsBody()->isDynamic());
    EXPECT_NEAR(block->getPositionY(), 5, 1) << "the block fell to the floor";
    // The block is 20 high and rests at y = 5, so the box on top of it rests at 5 + 20 = 25.
    EXPECT_NEAR(box->getPositionY(), 25, 1.5) << "with the box on top";
}

TEST_F(CallbackChanges, SceneGoingAwayWithLiveContactsIsQuiet) {
    addFloor();
    addBox(scene, {100, 20}, {30, 30}, true);
    harness.step(10);
    // Makes sure that a contact is open before the scene is replaced; otherwise the separate count
    // below would prove nothing.
    ASSERT_EQ(log.count("begin"), 1);
    Scene* next = Scene::create();
    harness.run(next);
    harness.step(2);
    // Leaving the stage takes the bodies out and reports the separate once.
    EXPECT_EQ(log.count("separate"), 1);
}

// Nothing made by the world outlives it: bodies, shapes, contacts and listeners are all
// released once the scene is gone, also after changes made inside callbacks.
TEST(PhysicsLifetime, NothingLeaksAfterTheSceneGoes) {
    // A plain test with its own harness in place of the fixture, so that it controls when the
    // engine is reset. The baseline is taken once the harness exists, so objects made by its
    // constructor are not counted as leaks.
    Harness harness;
    const std::size_t baseline = Ref::liveCount();
    {
        Scene* scene = Scene::createWithPhysics();
        scene->getPhysicsWorld()->setGravity({0, -2000});
        harness.run(scene);
        auto* listener = EventListenerPhysicsContact::create();
        int begins = 0;
        listener->onContactBegin = [&](PhysicsContact& c) {
            ++begins;
            // The second begin takes out a whole node and the third strips a body of its shapes,
            // so the run includes both kinds of change made while the world is locked.
            if (begins == 2) c.getShapeA()->getBody()->getNode()->removeFromParent();
            if (begins == 3) c.getShapeB()->getBody()->removeAllShapes();
            return true;
        };
        Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
        for (int i = 0; i < 5; ++i) {
            Node* n = Node::create();
            n->setContentSize({20, 20});
            // The boxes form a staircase: 15 apart sideways but 20 wide, so neighbours overlap by
            // 5 and can land on each other as well as on the floor, whose top is at y = -10.
            n->setPosition({i * 15.f, 30.f * i});
            n->addComponent(PhysicsBody::createBox({20, 20}));
            scene->addChild(n);
        }
        Node* floor = Node::create();
        floor->setContentSize({200, 20});
        floor->setPosition({-50, -30});
        PhysicsBody* fb = PhysicsBody::createBox({200, 20});
        fb->setDynamic(false);
        floor->addComponent(fb);
        scene->addChild(floor);
        harness.step(90);
        // At least three begins are needed for both changes in the callback to have happened; with
        // fewer, the leak check would cover less than it claims.
        EXPECT_GE(begins, 3);
    }
    Harness::resetEngine();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

} // namespace korvo::test

namespace {
using korvo::test::PhysicsFixture;

class ManyBodies : public PhysicsFixture {};

TEST_F(ManyBodies, FloorsLeavingInAnyOrderTakeExactlyThemselvesOut) {
    // Forty floor tiles side by side; most leave in a scattered order (some disabled, some
    // removed with their node), and boxes dropped over each tile land only where one is left.
    world->setGravity({0, -2000});
    constexpr int kTiles = 40;
    std::vector<Node*> tiles;
    for (int i = 0; i < kTiles; ++i)
        tiles.push_back(addFloor({float(i * 24), -40}, {24, 40}));
    std::vector<bool> kept(kTiles, true);
    for (int k = 0; k < kTiles; ++k) {
        // 17 and 40 share no factor, so the product visits each index once: 0, 17, 34, 11, 28 and
        // so on.
        const int i = (k * 17) % kTiles; // every tile once, out of order
        // Keeps tiles 2, 7, 12 and so on up to 37, eight in all. No two kept tiles are neighbours,
        // so each stands alone between gaps.
        if (i % 5 == 2) continue;
        kept[i] = false;
        if (i % 2) {
            tiles[i]->getPhysicsBody()->setEnabled(false);
        } else {
            tiles[i]->removeFromParent();
        }
    }
    tiles[12]->getPhysicsBody()->setEnabled(false); // and one that is kept comes back
    tiles[12]->getPhysicsBody()->setEnabled(true);
    std::vector<Node*> boxes;
    for (int i = 0; i < kTiles; ++i)
        boxes.push_back(addBox(scene, {float(i * 24 + 7), 20}, {10, 10}, true));
    harness.step(60);
    for (int i = 0; i < kTiles; ++i) {
        SCOPED_TRACE(i);
        if (kept[i]) {
            EXPECT_NEAR(boxes[i]->getPositionY(), 0, 2) << "rests on its tile";
        } else {
            EXPECT_LT(boxes[i]->getPositionY(), -100) << "falls through";
        }
    }
    // Eight kept tiles and forty boxes make 48. Boxes that fell through still count, since nothing
    // takes them out of the world.
    EXPECT_EQ(world->getAllBodies().size(), std::size_t(std::count(kept.begin(), kept.end(), true) + kTiles));
}

} // namespace
