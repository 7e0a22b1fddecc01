// Which pairs report contacts and which collide; begin answering false; separate after every
// reported begin.
#include "PhysicsFixture.h"

#include <cmath>
#include <map>
#include <utility>

using namespace engine;

namespace korvo::test {

// Masks a go on the dropped box and b on the floor. Reporting and colliding are separate answers:
// a pair may do either one without the other, and the cases cover all four combinations.
struct RuleCase {
    const char* name;
    Masks a, b;
    bool reports, collides;
};

class ContactRules : public PhysicsFixture, public ::testing::WithParamInterface<RuleCase> {};

// Drops a 30x30 box with masks A onto a static floor with masks B.
TEST_P(ContactRules, DroppedBoxReportsAndRestsAsTheMasksSay) {
    // The rule functions are asked first, on two shapes that belong to no body. The same masks
    // then go through a real drop, so the rule and the simulation have to agree.
    const RuleCase& c = GetParam();
    PhysicsShape* probe = PhysicsShape::createBox({10, 10});
    PhysicsShape* other = PhysicsShape::createBox({10, 10});
    applyMasks(probe, c.a);
    applyMasks(other, c.b);
    EXPECT_EQ(PhysicsShape::reportsContact(*probe, *other), c.reports);
    // Asked again with the shapes swapped, because the world may present a pair in either order
    // and the answer must not depend on it.
    EXPECT_EQ(PhysicsShape::reportsContact(*other, *probe), c.reports);
    EXPECT_EQ(PhysicsShape::collides(*probe, *other), c.collides);

    // The floor spans y = -35 to 5, so the box falls 55 units from y = 60 before it touches.
    Node* floor = addFloor({0, -35}, {960, 40}, c.b);
    Node* box = addBox(scene, {100, 60}, {30, 30}, true, kNoBounce, c.a);
    harness.step(60);
    // A pair that reports without colliding still gets exactly one begin as the box passes
    // through.
    EXPECT_EQ(log.count("begin"), c.reports ? 1 : 0);
    // Presolve needs both answers to be yes. A pair that collides silently rests like any other
    // but sends no events, and one that only reports has no response to solve.
    EXPECT_EQ(log.count("presolve") > 0, c.reports && c.collides);
    if (c.collides)
        EXPECT_NEAR(box->getPositionY(), 5, 0.5);
    else
        EXPECT_LT(box->getPositionY(), -35); // fell through the floor
    (void)floor;
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ContactRules,
    ::testing::Values(RuleCase{"DefaultsMeet", kDefaultMasks, kSensedElement, true, true},
                      RuleCase{"MainBoxAndUnsensedElement", kDefaultMasks, kUnsensedElement, true, true},
                      RuleCase{"SensorAndSensedElement", kHeroSensor, kSensedElement, true, false},
                      RuleCase{"SensorAndUnsensedElement", kHeroSensor, kUnsensedElement, false, false},
                      RuleCase{"FragmentAndSensedElement", kFragment, kSensedElement, true, true},
                      RuleCase{"FragmentAndUnsensedElement", kFragment, kUnsensedElement, true, false},
                      RuleCase{"CollideWithoutReport", Masks{2, -1, 1, false}, Masks{1, -1, 1, false}, false,
                               true},
                      RuleCase{"NeitherWay", Masks{2, 1, 1, false}, Masks{2, 1, 1, false}, false, false}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

using Contacts = PhysicsFixture;

// The hero's set-up: a main box and a ground sensor 20x10 at (0, -17) from its centre.
TEST_F(Contacts, GroundSensorFeelsSensedBodiesOnlyAndMainBoxStandsOnBoth) {
    // The two floors span x = 0 to 400 and 560 to 960 with their tops level at y = 5. The heroes
    // at x = 100 and 700 each meet only one of them, so the runs differ in the floor's masks
    // alone.
    Node* sensed = addFloor({0, -35}, {400, 40}, kSensedElement);
    Node* unsensed = addFloor({560, -35}, {400, 40}, kUnsensedElement);
    std::vector<PhysicsShape*> sensors;
    std::vector<Node*> heroes;
    for (float x : {100.f, 700.f}) {
        Node* hero = addBox(scene, {x, 40}, {30, 30}, true, kHeroMaterial);
        // The sensor reaches from 12 to 22 below the centre, while the 30 high main box ends at
        // 15. It therefore sticks out 7 below the feet and overlaps the floor when the hero
        // stands.
        PhysicsShape* ground = PhysicsShape::createBox({20, 10}, kHeroMaterial, {0, -17});
        applyMasks(ground, kHeroSensor);
        ground->setTag(64);
        // Added after the main box, so getFirstShape still returns the main box in the checks
        // below.
        hero->getPhysicsBody()->addShape(ground);
        // Without turning, the sensor stays under the hero for the whole run.
        hero->getPhysicsBody()->setRotationEnable(false);
        sensors.push_back(ground);
        heroes.push_back(hero);
    }
    harness.step(60);
    EXPECT_EQ(log.count("begin", sensors[0]), 1);
    EXPECT_EQ(log.count("begin", sensors[1]), 0);
    EXPECT_EQ(log.count("begin", heroes[0]->getPhysicsBody()->getFirstShape()), 1);
    EXPECT_EQ(log.count("begin", heroes[1]->getPhysicsBody()->getFirstShape()), 1);
    // Both heroes rest at the same height, so the sensor sticking out underneath does not prop up
    // the one that it reports for.
    EXPECT_NEAR(heroes[0]->getPositionY(), 5, 0.5);
    EXPECT_NEAR(heroes[1]->getPositionY(), 5, 0.5);
    (void)sensed;
    (void)unsensed;
}

TEST_F(Contacts, BeginFalsePassesThroughAndSeparateFollows) {
    Node* floor = addFloor();
    PhysicsShape* floorShape = floor->getPhysicsBody()->getFirstShape();
    // Answers false for any pair that includes the floor, whichever slot it is in. A single
    // refusal has to last for the whole overlap, because begin is not asked again.
    onBegin = [&](PhysicsContact& c) { return c.getShapeA() != floorShape && c.getShapeB() != floorShape; };
    Node* box = addBox(scene, {100, 60}, {30, 30}, true);
    // Twenty steps are enough to enter the floor but not to leave it, so the counts are read in
    // the middle of the overlap: one begin, no presolve and no separate yet.
    harness.step(20);
    EXPECT_EQ(log.count("begin", floorShape), 1);
    EXPECT_EQ(log.count("presolve", floorShape), 0);
    EXPECT_EQ(log.count("separate", floorShape), 0) << "still overlapping while it passes";
    harness.step(40);
    EXPECT_LT(box->getPositionY(), -100);
    EXPECT_EQ(log.count("separate", floorShape), 1);
}

// Runs a messy scene, then replays the log as a ledger. A begin opens a pair, a separate closes
// it, and nothing may be closed twice or left open.
TEST_F(Contacts, EverySeparateMatchesABeginOfTheSamePair) {
    // Boxes tumbling over a row of blocks, some solid and some not, then taken away.
    onBegin = [](PhysicsContact& c) { return (c.getShapeA()->getTag() + c.getShapeB()->getTag()) % 2 == 0; };
    for (int i = 0; i < 6; ++i) {
        Node* block = addFloor({i * 60.f, 0}, {50, 20});
        block->getPhysicsBody()->getFirstShape()->setTag(i);
    }
    std::vector<Node*> boxes;
    for (int i = 0; i < 8; ++i)
        boxes.push_back(addBox(scene, {i * 40.f, 60.f + i * 15}, {20, 20}, true));
    harness.step(40);
    // Contacts end in three ways here: a node removed, a body disabled and finally the whole scene
    // cleared. No step follows the last one, so its separates must be reported during the removal
    // itself.
    boxes[2]->removeFromParent();
    boxes[5]->getPhysicsBody()->setEnabled(false);
    harness.step(40);
    scene->removeAllChildren(); // the level goes

    std::map<std::pair<PhysicsShape*, PhysicsShape*>, int> open;
    for (auto& e : log.entries) {
        // The key keeps the order of the two shapes, so a separate has to name them in the same
        // order as its begin did.
        auto key = std::make_pair(e.a, e.b);
        if (e.what == "begin") ++open[key];
        if (e.what == "separate") {
            // Looking up an unknown pair inserts a count of zero, so a separate that had no begin
            // fails here as well.
            ASSERT_GT(open[key], 0) << "separate without begin";
            --open[key];
        }
    }
    // Guards against an empty log, with which the matching above would pass without having checked
    // anything.
    EXPECT_GT(log.count("begin"), 8);
    for (auto& [pair, n] : open)
        EXPECT_EQ(n, 0);
}

TEST_F(Contacts, ContactDataTellsWhereTheShapesMet) {
    addFloor();
    addBox(scene, {100, 40}, {30, 30}, true);
    PhysicsContactData data;
    onBegin = [&](PhysicsContact& c) {
        // Copies the data out of the contact, so that the test can read it after the callback has
        // returned.
        data = *c.getContactData();
        return true;
    };
    harness.step(30);
    // With no points the loop below would check nothing, so at least one is required first.
    ASSERT_GE(data.count, 1);
    // The normal's sign depends on which shape is A, so only its upright direction is checked.
    EXPECT_NEAR(std::abs(data.normal.y), 1, 1e-3);
    for (int i = 0; i < data.count; ++i) {
        EXPECT_NEAR(data.points[i].y, 5, 1);
        // The box spans x = 100 to 130; the limits of 99 and 131 allow one unit of error at each
        // side.
        EXPECT_GE(data.points[i].x, 99);
        EXPECT_LE(data.points[i].x, 131);
    }
}

TEST_F(Contacts, PreSolveCanDropTheResponseAndPostSolveSeesTheImpulse) {
    Node* floor = addFloor();
    PhysicsShape* floorShape = floor->getPhysicsBody()->getFirstShape();
    Node* box = addBox(scene, {100, 20}, {30, 30}, true);
    float pushed = 0;
    bool solid = true;
    // The callback reads solid by reference, so the test can switch the response off later without
    // setting a new callback. The answer is asked for at each solve, unlike that of begin, which
    // holds for the whole contact.
    listener->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve& solve) {
        EXPECT_FLOAT_EQ(solve.getFriction(), 0.5f * 0.5f) << "materials multiply";
        EXPECT_FLOAT_EQ(solve.getRestitution(), 0.f);
        return solid;
    };
    listener->onContactPostSolve = [&](PhysicsContact&, const PhysicsContactPostSolve& solve) {
        pushed += solve.getTotalImpulse().y;
    };
    harness.step(30);
    EXPECT_NEAR(box->getPositionY(), 5, 0.5);
    // The sign of the impulse depends on the order of the shapes, so only its size matters.
    EXPECT_GT(std::abs(pushed), 0) << "the floor held the box up";

    solid = false; // from now on the floor lets it through, step by step
    harness.step(30);
    EXPECT_LT(box->getPositionY(), -100);
    // Dropping the response does not end the contact. The same pair goes on from resting to
    // falling through, and it closes once when the box has left the floor.
    EXPECT_EQ(log.count("begin", floorShape), 1);
    EXPECT_EQ(log.count("separate", floorShape), 1);
}

// Solves are only delivered while some listener has a callback for them; one given later,
// in the middle of a contact, hears the very next solve.
TEST_F(Contacts, SolveCallbacksGivenLaterAreHeardAtOnce) {
    // Starts without a presolve callback, so the box settles while no one is listening for solves.
    listener->onContactPreSolve = nullptr;
    addFloor();
    addBox(scene, {100, 20}, {30, 30}, true);
    harness.step(30); // resting on the floor
    int pre = 0, post = 0;
    listener->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) { return ++pre, true; };
    harness.step(1);
    // One resting pair is solved once per substep, so a single step has to give as many calls as
    // there are substeps.
    EXPECT_EQ(pre, world->getSubsteps());
    auto* late = EventListenerPhysicsContact::create();
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(late, 1);
    harness.step(1);
    // This listener was registered, and a step was run, before it had any callback. The new
    // callback must therefore be noticed without registering the listener again.
    late->onContactPostSolve = [&](PhysicsContact&, const PhysicsContactPostSolve&) { ++post; };
    harness.step(1);
    // Three steps have run since presolve was set, but only the last of them had a postsolve
    // callback.
    EXPECT_EQ(pre, 3 * world->getSubsteps());
    EXPECT_EQ(post, world->getSubsteps());
    // The callbacks hold references to this test's locals, so they are dropped before those go out
    // of scope.
    listener->onContactPreSolve = nullptr;
    Director::getInstance()->getEventDispatcher().removeEventListener(late);
}

// A begin or separate may hand out a solve callback in the middle of a step, after the
// resting box's pair was already solved in earlier substeps: that pair is heard from the very
// next solve on.
TEST_F(Contacts, SolveCallbackGivenMidStepIsHeardFromTheNextSolve) {
    listener->onContactPreSolve = nullptr;
    addFloor();
    Node* resting = addBox(scene, {100, 5}, {30, 30}, true);
    harness.step(30);
    PhysicsShape* restingShape = resting->getPhysicsBody()->getFirstShape();
    int heard = 0;
    // Installs the postsolve callback from inside another callback. It counts only solves of the
    // box that was already resting, so the box that triggers it does not add to the number.
    auto hearRestingBox = [&](PhysicsContact&) {
        listener->onContactPostSolve = [&](PhysicsContact& c, const PhysicsContactPostSolve&) {
            if (c.getShapeA() == restingShape || c.getShapeB() == restingShape) ++heard;
        };
    };
    const int substeps = world->getSubsteps();

    // Starts 0.45 above its resting height. At 60 units a second it covers about one unit a step,
    // so it lands partway through the frame and not in its first substep.
    Node* other = addBox(scene, {300, 5.45f}, {30, 30}, true);
    other->getPhysicsBody()->setVelocity({0, -60}); // lands a few substeps into the frame
    onBegin = [&](PhysicsContact& c) { return hearRestingBox(c), true; };
    const int begins = log.count("begin");
    harness.step(1);
    EXPECT_EQ(log.count("begin"), begins + 1) << "the other box landed within the frame";
    // Hearing some solves but fewer than the number of substeps shows that delivery began in the
    // middle of the step, and did not wait for the next one.
    EXPECT_GT(heard, 0);
    EXPECT_LT(heard, substeps) << "the other box landed in the first substep";

    onBegin = nullptr;
    harness.step(20); // the other box comes to rest
    // Goes back to having no solve callback and runs a step that way, so the second half starts
    // from the same unheard state, now with separate as the trigger.
    listener->onContactPostSolve = nullptr;
    harness.step(1);
    heard = 0;
    onSeparate = hearRestingBox;
    other->getPhysicsBody()->setVelocity({0, 60}); // leaves a few substeps into the frame
    const int separates = log.count("separate");
    harness.step(1);
    EXPECT_EQ(log.count("separate"), separates + 1) << "the other box left within the frame";
    EXPECT_GT(heard, 0);
    EXPECT_LT(heard, substeps) << "the other box left in the first substep";
    listener->onContactPostSolve = nullptr;
}

TEST_F(Contacts, PausedListenerHearsNothing) {
    Node* owner = Node::create();
    scene->addChild(owner);
    auto* own = EventListenerPhysicsContact::create();
    int heard = 0;
    own->onContactBegin = [&](PhysicsContact&) { return ++heard, true; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(own, owner);
    // Pausing the owner silences the listener that is tied to it. The fixture's own listener still
    // logs one begin, which proves that a contact did take place.
    owner->pause();
    addFloor();
    addBox(scene, {100, 40}, {30, 30}, true);
    harness.step(30);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(log.count("begin"), 1);
}

} // namespace korvo::test
