/*
 * Exercises the scheduler frame by frame, counting calls or recording the frame or order in which
 * they came. Most tests own a Scheduler and call update with the director's fixed frame time, a
 * sixtieth of a second; those about nodes step a harness with a running scene. A timer is
 * identified by its target's address and a key, so plain local integers serve as targets. Time
 * passes only through these updates and steps, which makes exact frame numbers the expected
 * results.
 */
#include "engine/base/Scheduler.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"
#include "support/SpyNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using korvo::test::Harness;
using korvo::test::SpyNode;

namespace {

// An interval in seconds, the number of frames to run and the calls due in them; an interval of 0
// means every frame.
struct IntervalCase {
    float interval;
    int frames;
    int expectedCalls;
};

class SchedulerIntervals : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SchedulerIntervals, FiresOnWholeFramesWithoutDrift) {
    const IntervalCase c = GetParam();
    Scheduler s;
    int calls = 0;
    int tag = 0;
    s.schedule([&](float) { ++calls; }, &tag, c.interval, false, "tick");
    for (int i = 0; i < c.frames; ++i)
        s.update(Director::kFrameTime);
    // 0.2 s is 12 frames, so 60 frames give 5 calls and 600 give 50. The long run would expose
    // rounding errors that pile up, and the 59 and 60 frame cases pin a one second timer to its
    // exact frame.
    EXPECT_EQ(calls, c.expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(Cases, SchedulerIntervals,
                         ::testing::Values(IntervalCase{1.f / 30, 60, 30}, IntervalCase{0.2f, 60, 5},
                                           IntervalCase{0.2f, 600, 50}, IntervalCase{0.f, 60, 60},
                                           IntervalCase{1.f / 60, 60, 60}, IntervalCase{1.f, 59, 0},
                                           IntervalCase{1.f, 60, 1}));

TEST(Scheduler, IntervalFiresEverySecondFrameExactly) {
    Scheduler s;
    std::vector<int> frames;
    int frame = 0, tag = 0;
    s.schedule([&](float) { frames.push_back(frame); }, &tag, 1.f / 30, false, "k");
    // The loop counts in the captured variable, so the callback records the frame it runs in.
    for (frame = 1; frame <= 8; ++frame)
        s.update(Director::kFrameTime);
    EXPECT_EQ(frames, (std::vector<int>{2, 4, 6, 8}));
}

TEST(Scheduler, DelayAndRepeatCount) {
    Scheduler s;
    std::vector<int> frames;
    int frame = 0, tag = 0;
    // First after 0.5 s (frame 30), then 2 more every 0.1 s (frames 36, 42).
    s.schedule([&](float) { frames.push_back(frame); }, &tag, 0.1f, 2, 0.5f, false, "k");
    for (frame = 1; frame <= 120; ++frame)
        s.update(Director::kFrameTime);
    // The repeat count excludes the first call, so 2 gives three calls. The remaining 78 frames
    // would reveal a fourth.
    EXPECT_EQ(frames, (std::vector<int>{30, 36, 42}));
    EXPECT_FALSE(s.isScheduled("k", &tag));
}

TEST(Scheduler, OneShotDelayThroughNode) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 0.3f, "once");
    // 0.3 s is 18 frames: nothing may happen in the first 17, and the next step must fire.
    h.step(17);
    EXPECT_EQ(calls, 0);
    h.step(1);
    EXPECT_EQ(calls, 1);
    h.step(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST(Scheduler, OrderIsUpdatesByPriorityThenTimersByFirstScheduling) {
    Scheduler s;
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    s.schedule([&](float) { order.push_back("timerA"); }, &a, 0, false, "t");
    s.scheduleUpdate(&b, 5, false, [&](float) { order.push_back("update5"); });
    s.schedule([&](float) { order.push_back("timerC"); }, &c, 0, false, "t");
    s.scheduleUpdate(&c, -1, false, [&](float) { order.push_back("update-1"); });
    s.scheduleUpdate(&a, 5, false, [&](float) { order.push_back("update5b"); });
    s.update(Director::kFrameTime);
    // Updates run before timers although timerA was scheduled first. Among updates the lower
    // priority goes first, and the two at 5 keep the order of their scheduling.
    EXPECT_EQ(order, (std::vector<std::string>{"update-1", "update5", "update5b", "timerA", "timerC"}));
    // Rescheduling a key keeps its place.
    order.clear();
    s.schedule([&](float) { order.push_back("timerA2"); }, &a, 0, false, "t");
    s.update(Director::kFrameTime);
    EXPECT_EQ(order, (std::vector<std::string>{"update-1", "update5", "update5b", "timerA2", "timerC"}));
}

// The first callback removes itself, adds a timer and removes a later one. It goes on using its
// captures after unscheduling itself, so the scheduler has to keep the running callback alive
// until it returns.
TEST(Scheduler, CallbacksMayChangeTheScheduleWhileItRuns) {
    Scheduler s;
    int a = 0, b = 0;
    int selfCalls = 0, addedCalls = 0, victimCalls = 0;
    s.schedule(
        [&](float) {
            ++selfCalls;
            s.unschedule("self", &a); // removes itself while running
            s.schedule([&](float) { ++addedCalls; }, &b, 0, false, "added");
            s.unschedule("victim", &b);
        },
        &a, 0, false, "self");
    s.schedule([&](float) { ++victimCalls; }, &b, 0, false, "victim");
    s.update(Director::kFrameTime);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(victimCalls, 0); // removed earlier in the same frame: skipped at once
    EXPECT_EQ(addedCalls, 0);  // added during the frame: runs from the next one
    s.update(Director::kFrameTime);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 1);
}

TEST(Scheduler, PausedTargetsWaitAndKeepTheirPhase) {
    Scheduler s;
    int tag = 0, calls = 0, updates = 0;
    s.schedule([&](float) { ++calls; }, &tag, 1.f / 30, false, "k");
    s.scheduleUpdate(&tag, 0, false, [&](float) { ++updates; });
    s.update(Director::kFrameTime); // half an interval
    s.pauseTarget(&tag);
    EXPECT_TRUE(s.isTargetPaused(&tag));
    for (int i = 0; i < 10; ++i)
        s.update(Director::kFrameTime);
    // The interval is two frames and one had passed before the pause. The ten paused frames add
    // nothing, so the first frame after resuming completes it.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 1);
    s.resumeTarget(&tag);
    s.update(Director::kFrameTime);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(updates, 2);
    // What a paused target schedules starts paused.
    s.pauseTarget(&tag);
    int later = 0;
    s.schedule([&](float) { ++later; }, &tag, 0, false, "later");
    s.update(Director::kFrameTime);
    EXPECT_EQ(later, 0);
}

TEST(Scheduler, NodeUpdatesRunOnlyWhileOnStageAndUnpaused) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    SpyNode* spy = SpyNode::create("spy");
    // Without this reference the pool would destroy the node at the end of the first step, as no
    // parent holds it yet.
    spy->retain();         // kept off stage across frames
    spy->scheduleUpdate(); // scheduled before it is on stage: waits
    h.step(3);
    EXPECT_EQ(spy->updates, 0);
    scene->addChild(spy);
    spy->release();
    h.step(3);
    EXPECT_EQ(spy->updates, 3);
    spy->pause();
    h.step(3);
    EXPECT_EQ(spy->updates, 3);
    spy->resume();
    h.step(1);
    EXPECT_EQ(spy->updates, 4);
    spy->retain();
    // Passing false keeps the node's schedule for its return; the retain above keeps the node
    // itself alive off stage.
    spy->removeFromParentAndCleanup(false);
    h.step(2);
    EXPECT_EQ(spy->updates, 4);
    scene->addChild(spy); // not cleaned up: the update comes back with the node
    spy->release();
    // The scene's reference is the only one left, so the retain and release pairs balance.
    EXPECT_EQ(spy->getReferenceCount(), 1u);
    h.step(1);
    EXPECT_EQ(spy->updates, 5);
}

TEST(Scheduler, OneShotCanReArmItselfFromItsCallback) {
    Scheduler s;
    int tag = 0, frame = 0;
    std::vector<int> frames;
    // Captured by reference so that the callback can schedule itself again. It does so under the
    // key it is running for, and the scheduler must not discard the new timer when it retires the
    // finished one.
    std::function<void(float)> fire = [&](float) {
        frames.push_back(frame);
        if (frames.size() < 3) s.schedule(fire, &tag, 0, 0, 0.1f, false, "once");
    };
    s.schedule(fire, &tag, 0, 0, 0.1f, false, "once");
    for (frame = 1; frame <= 60; ++frame)
        s.update(Director::kFrameTime);
    // Each delay of 0.1 s is 6 frames, counted from the call that armed it; the size check stops
    // after the third.
    EXPECT_EQ(frames, (std::vector<int>{6, 12, 18}));
    EXPECT_FALSE(s.isScheduled("once", &tag));
}

TEST(Scheduler, ReschedulingFromOutsideKeepsTheTimeWaited) {
    Scheduler s;
    int tag = 0, frame = 0, last = 0;
    s.schedule([&](float) { last = frame; }, &tag, 0.2f, false, "k");
    for (frame = 1; frame <= 6; ++frame)
        s.update(Director::kFrameTime);
    s.schedule([&](float) { last = -frame; }, &tag, 0.2f, false, "k"); // same timing, new callback
    for (; frame <= 12; ++frame)
        s.update(Director::kFrameTime);
    // Six frames waited before the change and six after make up the 12 of the interval. A
    // restarted wait would not end until frame 18 and leave 0 here; the minus sign shows that the
    // new callback ran.
    EXPECT_EQ(last, -12);
}

TEST(Scheduler, UnscheduleAllLeavesActionsRunning) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    h.step(1);
    Director::getInstance()->getScheduler().unscheduleAll();
    // With the step before, this makes the 30 frames the half second move needs, so it arrives at
    // 30 only if the action was never stopped.
    h.step(29);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(n->getPositionX(), 30.f);
}

TEST(Scheduler, TimeScaleMultipliesDt) {
    Scheduler s;
    s.setTimeScale(0.5f);
    int tag = 0;
    float seen = 0;
    s.scheduleUpdate(&tag, 0, false, [&](float dt) { seen = dt; });
    s.update(0.02f);
    EXPECT_FLOAT_EQ(seen, 0.01f);
}

TEST(Scheduler, MassRemovalKeepsTheSurvivorsOrderAndForgetsTheRemoved) {
    // Removing most of a big schedule (a level being left) sweeps the lists in one go; what
    // survives keeps its order, what was removed never runs, and a target whose address is
    // used again starts afresh.
    Scheduler s;
    // Every fiftieth target starting at 7 survives, ten of 500, each with an update and a timer.
    constexpr int kTargets = 500;
    std::vector<int> targets(kTargets);
    std::vector<int> ran;
    for (int i = 0; i < kTargets; ++i) {
        // The number is captured by value, as the loop variable is gone when the callback runs.
        // Timers record 1000 + i to tell them from updates.
        s.scheduleUpdate(&targets[i], i % 3, false, [&ran, i](float) { ran.push_back(i); });
        s.schedule([&ran, i](float) { ran.push_back(1000 + i); }, &targets[i], 0, false, "t");
    }
    for (int i = 0; i < kTargets; ++i)
        if (i % 50 != 7) s.unscheduleAllForTarget(&targets[i]);
    s.pauseTarget(&targets[57]);
    s.update(Director::kFrameTime);
    // Updates come grouped by priority and in index order within it, then timers in index order.
    // Priority 0 gives 207 and 357, since 57 is paused.
    std::vector<int> expected;
    for (int priority = 0; priority < 3; ++priority)
        for (int i = 7; i < kTargets; i += 50)
            if (i % 3 == priority && i != 57) expected.push_back(i);
    for (int i = 7; i < kTargets; i += 50)
        if (i != 57) expected.push_back(1000 + i);
    EXPECT_EQ(ran, expected);

    ran.clear();
    // Target 0 was removed with its timer, so scheduling an update for the same address must not
    // bring that timer back.
    s.scheduleUpdate(&targets[0], 0, false, [&ran](float) { ran.push_back(-1); });
    EXPECT_FALSE(s.isScheduled("t", &targets[0]));
    s.resumeTarget(&targets[57]);
    s.update(Director::kFrameTime);
    // 57 returns to its old place, so priority 0 now runs 57, 207, 357 and then the newcomer's -1.
    expected.clear();
    for (int priority = 0; priority < 3; ++priority) {
        for (int i = 7; i < kTargets; i += 50)
            if (i % 3 == priority) expected.push_back(i);
        if (priority == 0) expected.push_back(-1); // joins the end of its priority
    }
    for (int i = 7; i < kTargets; i += 50)
        expected.push_back(1000 + i);
    EXPECT_EQ(ran, expected);
}

} // namespace
