// Exact timing of actions at the fixed 1/60 s step: an action of D seconds lands on its
// final value on frame round(D * 60) after it was run, not near it and not a frame late.
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using korvo::test::Harness;

namespace {

// GoogleTest builds a new fixture object for each test, so the harness, the scene and the node
// start fresh and no action or frame count carries over from one test to the next.
class ActionTiming : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = h.run(Scene::create());
        // The node comes back autoreleased and the pool is drained in each frame, so it has to be
        // added to the scene before the first step. From then on the scene keeps it alive.
        node = Node::create();
        scene->addChild(node);
    }
    // Steps until the node has no action; returns the frames it took (or -1 past `limit`).
    int framesUntilDone(int limit = 600) {
        // The step comes before the check, so the smallest answer is 1: an action that ends on the
        // first frame after runAction counts as one frame. The default limit of 600 frames is ten
        // seconds, well past the longest case here.
        for (int i = 1; i <= limit; ++i) {
            h.step();
            if (node->getNumberOfRunningActions() == 0) return i;
        }
        // No real duration equals -1, so an action that hangs fails the comparison with the
        // expected count instead of looping for ever.
        return -1;
    }
    Harness h;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// One row of the timing table. The action is given as a factory and built when its row runs, so it
// does not have to outlive the steps of the rows before it.
struct TimingCase {
    std::string name;
    std::function<Action*()> make;
    // Expected length at 60 steps a second, for example 0.3 s * 60 = 18.
    int frames;
    std::function<void(Node*)> check;
};

TEST_F(ActionTiming, EachKindEndsOnItsFrameAtItsTarget) {
    const std::vector<TimingCase> cases = {
        {"MoveTo 0.3", [] { return MoveTo::create(0.3f, Vec2(100.1f, -37.7f)); }, 18,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100.1f, -37.7f)); }},
        {"MoveBy 0.5", [] { return MoveBy::create(0.5f, Vec2(10, 20)); }, 30,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
        {"FadeTo 0.3", [] { return FadeTo::create(0.3f, 100); }, 18,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"FadeOut 0.6", [] { return FadeOut::create(0.6f); }, 36,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"ScaleTo 0.2", [] { return ScaleTo::create(0.2f, 0.3f, 1.7f); }, 12,
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.3f);
             EXPECT_EQ(n->getScaleY(), 1.7f);
         }},
        {"RotateBy 1", [] { return RotateBy::create(1.f, 90.f); }, 60,
         [](Node* n) { EXPECT_EQ(n->getRotation(), 90.f); }},
        {"TintTo 0.1", [] { return TintTo::create(0.1f, 10, 20, 30); }, 6,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"Delay 2", [] { return DelayTime::create(2.f); }, 120, [](Node*) {}},
        {"Sequence 0.3+0.3",
         [] {
             // Two moves of 18 frames must take 36 together: the second starts where the first
             // ends, with no idle frame at the handover.
             return Sequence::create(MoveTo::create(0.3f, Vec2(50, 0)), MoveTo::create(0.3f, Vec2(50, 50)));
         },
         36, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 50)); }},
        {"Spawn 0.3|0.5",
         [] { return Spawn::create(MoveTo::create(0.3f, Vec2(7, 7)), FadeTo::create(0.5f, 10)); }, 30,
         [](Node* n) {
             // The move ends on frame 18 and the fade on frame 30, so this also checks that the
             // finished child holds its target for the 12 frames that the longer one still runs.
             EXPECT_EQ(n->getPosition(), Vec2(7, 7));
             EXPECT_EQ(n->getOpacity(), 10);
         }},
        {"Repeat 3x0.25", [] { return Repeat::create(MoveBy::create(0.25f, Vec2(1, 0)), 3); }, 45,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3, 0)); }},
        {"EaseElasticOut 0.5",
         [] { return EaseElasticOut::create(MoveTo::create(0.5f, Vec2(33.3f, 44.4f))); }, 30,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(33.3f, 44.4f)); }},
        {"EaseBackOut 0.3", [] { return EaseBackOut::create(ScaleTo::create(0.3f, 1.25f)); }, 18,
         [](Node* n) { EXPECT_EQ(n->getScale(), 1.25f); }},
        {"Speed x2 of 0.6", [] { return Speed::create(MoveTo::create(0.6f, Vec2(1, 1)), 2.f); }, 18,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 1)); }},
        {"instant Hide", [] { return Hide::create(); }, 1, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one node, so what the row before left behind is put back first. MoveBy
        // and RotateBy add to the current value and would miss their targets without this.
        node->setPosition(Vec2::ZERO);
        node->setScale(1);
        node->setRotation(0);
        node->setOpacity(255);
        node->setColor(Color3B::WHITE);
        node->setVisible(true);
        node->runAction(c.make());
        // The count is back only once the node has no action left, so the next row's action runs
        // alone.
        EXPECT_EQ(framesUntilDone(), c.frames);
        c.check(node);
    }
}

TEST_F(ActionTiming, MoveIsNotAtItsTargetOneFrameEarly) {
    node->runAction(MoveTo::create(0.3f, Vec2(90, 0)));
    // 17 of 18 frames gives 90 * 17 / 18 = 85, clearly short of the target. The next step must
    // cover the last 5 units and land exactly.
    h.step(17);
    EXPECT_LT(node->getPositionX(), 90.f);
    EXPECT_NEAR(node->getPositionX(), 90.f * 17 / 18, 1e-3);
    h.step(1);
    EXPECT_EQ(node->getPositionX(), 90.f);
}

TEST_F(ActionTiming, FadeIsLinearInBetween) {
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.3f));
    // Nine of 18 frames is half the fade, 127.5 of 255. The tolerance of 1 accepts rounding to
    // either side.
    h.step(9);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
}

TEST_F(ActionTiming, InstantsInASequenceRunOnTheFrameTheActionBeforeThemEnds) {
    std::vector<uint64_t> calls;
    // The first call runs on frame 1 and reads 0. The 30-frame delay starts on that same frame and
    // ends on frame 30, where both following calls read 29. Six frames later the last one reads
    // 35.
    node->runAction(
        Sequence::create(CallFunc::create([&] { calls.push_back(h.frame()); }), DelayTime::create(0.5f),
                         CallFunc::create([&] { calls.push_back(h.frame()); }),
                         CallFunc::create([&] { calls.push_back(h.frame()); }), DelayTime::create(0.1f),
                         CallFunc::create([&] { calls.push_back(h.frame()); })));
    // The sequence is over by frame 36. The extra steps would show a callback that fired again.
    h.step(60);
    // frame() is the count of finished frames, so a call during frame N reads N - 1.
    EXPECT_EQ(calls, (std::vector<uint64_t>{0, 29, 29, 35}));
}

// Past 64 children a spawn keeps its done marks another way; every child still runs to its
// end exactly once per round, and the spawn lasts as long as its longest child.
TEST_F(ActionTiming, ASpawnOfManyChildrenRunsEachOnceARound) {
    constexpr int kChildren = 70;
    // One list per child instead of a counter, so a missed, doubled or late call shows up together
    // with its frame.
    std::vector<std::vector<uint64_t>> ends(kChildren);
    RefVector<FiniteTimeAction> children;
    for (int i = 0; i < kChildren; ++i) {
        const float delay = float(i % 7 + 1) / 10; // 6 to 42 frames
        // The index is captured by value because the loop variable changes before the callback
        // runs. Adding 1 to frame() turns the count of finished frames into the number of the
        // current one.
        children.pushBack(Sequence::create(DelayTime::create(delay),
                                           CallFunc::create([&, i] { ends[i].push_back(h.frame() + 1); })));
    }
    // The longest child takes 0.7 s, or 42 frames, so two rounds take 84. The second round must
    // clear the done marks of the first, or its children would be skipped.
    node->runAction(Repeat::create(Spawn::create(std::move(children)), 2));
    EXPECT_EQ(framesUntilDone(), 84);
    for (int i = 0; i < kChildren; ++i) {
        // Child 8 has 8 % 7 + 1 = 2, so it ends on frame 12 of its round, which is frame 12 and
        // then frame 42 + 12 = 54.
        const uint64_t end = uint64_t(i % 7 + 1) * 6;
        EXPECT_EQ(ends[i], (std::vector<uint64_t>{end, 42 + end})) << "child " << i;
    }
}

TEST_F(ActionTiming, RepeatForeverKeepsAnExactPeriod) {
    std::vector<uint64_t> calls;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back(h.frame() + 1); }))));
    // 600 frames hold 20 periods of 30. A period that lost or gained even a little time would
    // drift off the multiples of 30 checked below.
    h.step(600);
    ASSERT_EQ(calls.size(), 20u);
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], 30 * (i + 1)) << i;
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, RepeatForeverOfAMoveAccumulates) {
    node->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
    // 60 frames are ten rounds of 0.1 s. Each round must start from where the last one stopped, or
    // x would end at 1 instead of 10.
    h.step(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
}

TEST_F(ActionTiming, DurationsOffTheFrameGridCarryTheRemainder) {
    // 0.025 s is 1.5 frames: four of them are 6 frames, not 8.
    node->runAction(Repeat::create(MoveBy::create(0.025f, Vec2(1, 0)), 4));
    // The rounds end at 1.5, 3, 4.5 and 6 frames, so the time left over within a frame has to go
    // to the next round.
    EXPECT_EQ(framesUntilDone(), 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 4.f);
}

TEST_F(ActionTiming, EasesOvershootInBetweenAndLandExactly) {
    node->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(100, 0))));
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        h.step();
        // The overshoot shows only between the ends, so the highest x over the whole run is kept.
        peak = std::max(peak, node->getPositionX());
    }
    EXPECT_GT(peak, 100.f);
    EXPECT_EQ(node->getPositionX(), 100.f);

    // The first ease left the node at 100, from where a move to 100 would go nowhere. The peak is
    // cleared as well, so the second check cannot pass on the first ease's value.
    node->setPosition(Vec2::ZERO);
    node->runAction(EaseElasticOut::create(MoveTo::create(1.f, Vec2(100, 0))));
    peak = 0;
    for (int i = 0; i < 60; ++i) {
        h.step();
        peak = std::max(peak, node->getPositionX());
    }
    EXPECT_GT(peak, 100.f);
    EXPECT_EQ(node->getPositionX(), 100.f);
}

TEST_F(ActionTiming, ActionRunDuringAFrameFirstStepsInTheNext) {
    // The action lasts exactly one frame. If it were stepped in the frame that started it, x would
    // already be 5 after the first step.
    node->schedule([this](float) { node->runAction(MoveBy::create(1.f / 60, Vec2(5, 0))); }, 0, 0, 0, "late");
    h.step(1); // the timer runs after the action manager
    EXPECT_EQ(node->getPositionX(), 0.f);
    h.step(1);
    EXPECT_EQ(node->getPositionX(), 5.f);
}

} // namespace
