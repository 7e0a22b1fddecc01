// Poses at given times: bone math, timelines, looping, holding, queuing and tracks.
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

#include "SkeletonFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The clock and the pose are separate: update() on the state only moves time, and apply() writes
// the resulting pose into the skeleton. A check on bones or slots is therefore meaningful only
// after an apply().
class AnimationStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = SkeletonData::parse(skeletontest::kSkeleton,
                                   std::make_shared<const Atlas>(*Atlas::parse(skeletontest::kAtlas)), 1.f);
        // Without data there is nothing to build a skeleton from, so a failed parse stops the test
        // here.
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(data);
    }
    const SkeletonClip* anim(const char* name) { return data->findAnimation(name); }
    // Steps like the game: many 1/60 s frames.
    void run(float seconds) {
        // Rounds to the nearest whole number of frames, 1.25 s to 75; plain truncation would lose
        // a frame whenever the product came out just below a whole number. Time adds up over
        // successive calls.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i)
            state.update(1 / 60.f);
        state.apply(*skeleton);
    }
    float armRotation() { return skeleton->getBones()[1].rotation; }
    // The hand bone's origin in world space. It is as fresh as the last world transform update, so
    // after changing a bone by hand call updateWorldTransform() first.
    Vec2 handWorld() { return skeleton->getBones()[2].world.apply({0, 0}); }

    // Declared first and so destroyed last: the clips that anim() returns belong to it, and the
    // state works with them.
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    AnimationState state;
};

TEST_F(AnimationStateTest, SetupPoseWorldTransformsAndRegionCorners) {
    EXPECT_TRUE(handWorld().fuzzyEquals({10, 5}, 1e-4));
    // Rotating the arm a quarter turn counter-clockwise carries the hand above it.
    skeleton->getBones()[1].rotation = 90;
    // The arm's joint is at (0, 5) and the hand 10 units along it, so a quarter turn moves the
    // hand from (10, 5) to (0, 5 + 10).
    skeleton->updateWorldTransform();
    EXPECT_TRUE(handWorld().fuzzyEquals({0, 15}, 1e-4));
    Vec2 c[4];
    ASSERT_TRUE(skeleton->regionCorners(0, c));
    EXPECT_TRUE(c[0].fuzzyEquals({-8, -8}, 1e-4));
    EXPECT_TRUE(c[3].fuzzyEquals({8, 8}, 1e-4));
}

TEST_F(AnimationStateTest, LoopingAnimationWrapsAndOnceHoldsItsLastPose) {
    // Idle turns the arm from 0 to 30 degrees in one second. Looping, 1.25 s wraps to 0.25 s and
    // gives 7.5; played once, the same time stays at 30.
    struct Case {
        bool loop;
        float at, rotation;
    } cases[] = {{true, 0.5f, 15},  {true, 1.25f, 7.5f}, {true, 2.5f, 15},
                 {false, 0.5f, 15}, {false, 1.25f, 30},  {false, 4.f, 30}};
    for (const Case& c : cases) {
        state.setAnimation(0, anim("Idle"), c.loop);
        run(c.at);
        EXPECT_NEAR(armRotation(), c.rotation, 1e-3) << "loop " << c.loop << " at " << c.at;
    }
    // The last case played once and ran out long ago, yet its entry is still the track's current
    // one.
    EXPECT_TRUE(state.getCurrent(0)->isComplete());
}

TEST_F(AnimationStateTest, SteppedTranslateAttachmentAndColourKeys) {
    state.setAnimation(0, anim("Jump"), false);
    run(0.2f);
    EXPECT_FLOAT_EQ(skeleton->getBones()[0].y, 0.f) << "stepped holds until the next key";
    EXPECT_TRUE(skeleton->getSlots()[1].attachment) << "before its key the set-up attachment shows";
    // Colour keys blend, unlike the stepped height: part of the way has been covered at 0.2 s.
    EXPECT_NEAR(skeleton->getSlots()[1].color.r, 0.6f, 1e-3);
    EXPECT_NEAR(skeleton->getSlots()[1].color.b, 0.4f, 1e-3);
    // Continues from 0.2 s to 0.5 s, where the next keys take effect.
    run(0.3f);
    EXPECT_FLOAT_EQ(skeleton->getBones()[0].y, 20.f);
    EXPECT_FALSE(skeleton->getSlots()[1].attachment) << "a null key hides the slot";
    EXPECT_TRUE(handWorld().fuzzyEquals({10, 25}, 1e-4)) << "children follow a moved parent";

    // A new animation starts from the set-up pose for what it does not key.
    state.setAnimation(0, anim("Idle"), true);
    // Applied without an update, so Idle is at time 0 and what Jump had changed must go back at
    // once.
    state.apply(*skeleton);
    EXPECT_FLOAT_EQ(skeleton->getBones()[0].y, 0.f);
    EXPECT_TRUE(skeleton->getSlots()[1].attachment);
}

TEST_F(AnimationStateTest, HigherTrackOverridesOnlyWhatItKeys) {
    state.setAnimation(0, anim("Jump"), false);
    state.setAnimation(1, anim("Wave"), false);
    run(0.5f);
    EXPECT_FLOAT_EQ(armRotation(), 90.f);
    EXPECT_FLOAT_EQ(skeleton->getBones()[0].y, 20.f) << "track 0 still moves the root";
    // Jump doesn't key the arm, so once the upper track is gone the arm returns to its set-up
    // rotation, with no time passing.
    state.clearTrack(1);
    state.apply(*skeleton);
    EXPECT_FLOAT_EQ(armRotation(), 0.f);
}

TEST_F(AnimationStateTest, QueuedAnimationsStartWhenThePreviousEnds) {
    // After a once-animation: when it ends, carrying the extra time over.
    state.setAnimation(0, anim("Jump"), false);
    state.addAnimation(0, anim("Idle"), true, 0);
    run(0.4f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Jump");
    // One second in total. Jump takes the first half, so Idle is 0.5 s in and the arm at 15
    // degrees. One lost frame would be 0.5 degrees, more than the tolerance of 0.1.
    run(0.6f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Idle");
    EXPECT_NEAR(armRotation(), 15, 0.1);

    // After a loop: at the end of its current cycle; a positive delay counts from its start.
    state.setAnimation(0, anim("Idle"), true);
    // Idle's second cycle ends at 2.0 s, so the checks at 1.9 s and 2.1 s stand on either side of
    // the change.
    run(1.5f);
    state.addAnimation(0, anim("Jump"), false, 0);
    run(0.4f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Idle");
    run(0.2f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Jump");

    state.setAnimation(0, anim("Idle"), true);
    // The delay cuts into the one-second cycle: the change comes at 0.25 s, between the checks at
    // 0.2 s and 0.3 s.
    state.addAnimation(0, anim("Wave"), false, 0.25f);
    run(0.2f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Idle");
    run(0.1f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Wave");

    // On an empty track a queued once-animation starts at once (or after its delay), and
    // queuing again behind one that has finished starts it straight away.
    state.addAnimation(1, anim("Jump"), false, 0);
    EXPECT_EQ(state.getCurrent(1)->animation->name, "Jump");
    run(2.f);
    state.addAnimation(1, anim("Idle"), false, 0);
    // Exactly one update, enough for the queued clip to take over from one that ended earlier.
    run(1 / 60.f);
    EXPECT_EQ(state.getCurrent(1)->animation->name, "Idle");
    // Empties the lower tracks as well, so the arm's rotation below can come from track 2 alone.
    state.clearTracks();
    state.addAnimation(2, anim("Wave"), false, 0.5f);
    run(0.25f);
    EXPECT_FLOAT_EQ(armRotation(), 0.f) << "still waiting";
    run(0.5f);
    EXPECT_FLOAT_EQ(armRotation(), 90.f);
}

TEST_F(AnimationStateTest, RotationTakesTheShortWayAndCompletionIsReported) {
    const char* json = R"({"bones":[{"name":"root"}],"animations":{"Spin":{"bones":{"root":{"rotate":[
        {"time":0,"angle":350},{"time":1,"angle":10}]}}}}})";
    // No atlas is needed because this skeleton has bones only.
    auto spin = SkeletonData::parse(json, nullptr, 1.f);
    ASSERT_TRUE(spin);
    Skeleton sk(spin);
    AnimationState st;
    std::vector<std::string> done;
    st.setCompleteListener(
        [&](int track, const std::string& name) { done.push_back(std::to_string(track) + name); });
    st.setAnimation(0, spin->findAnimation("Spin"), true);
    st.update(0.5f);
    st.apply(sk);
    // From 350 to 10 the short way is 20 degrees forward, so halfway is 360; the long way back
    // would pass 180. The remainder accepts 0 and 360 alike.
    EXPECT_NEAR(std::remainder(sk.getBones()[0].rotation, 360.f), 0.f, 1e-3);
    // The clock goes to 1.1 s and then 2.1 s, passing the end of a cycle once in each call, so a
    // looping clip reports completion per cycle.
    st.update(0.6f);
    st.update(1.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"0Spin", "0Spin"}));
}

} // namespace
