/*
 * Checks how the clock turns uneven display intervals into whole game steps. Each test feeds
 * advance with elapsed seconds and counts the steps it returns; time not yet used stays in the
 * clock between calls.
 */
#include "platform/FrameClock.h"

#include <gtest/gtest.h>

using platform::FrameClock;

TEST(FrameClock, StepsFollowRealTimeWhateverTheDisplayRate) {
    struct Case {
        double displayHz;
        int seconds;
    };
    for (Case c : {Case{60, 10}, Case{59.94, 10}, Case{144, 10}, Case{30, 10}, Case{75, 10}}) {
        FrameClock clock;
        long steps = 0;
        // At 144 Hz, 1440 short frames must still give about 600 steps; at 30 Hz, 300 frames must
        // give two each.
        const int frames = int(c.displayHz * c.seconds);
        for (int i = 0; i < frames; ++i)
            steps += clock.advance(1.0 / c.displayHz);
        EXPECT_NEAR(double(steps), 60.0 * c.seconds, 2.0) << c.displayHz << " Hz";
    }
}

TEST(FrameClock, SixtyHertzGivesOneStepPerFrameDespiteTimerJitter) {
    FrameClock clock;
    for (int i = 0; i < 600; ++i) {
        // The first interval is 0.3 ms short and must still yield its step.
        double jitter = (i % 2 == 0) ? -0.0003 : 0.0003;
        EXPECT_EQ(clock.advance(FrameClock::kStep + jitter), 1) << "frame " << i;
    }
}

TEST(FrameClock, ALongStallCatchesUpALittleThenDropsTheRest) {
    FrameClock clock;
    EXPECT_EQ(clock.advance(5.0), FrameClock::kMaxCatchUp);
    // With less than one step owed, the next normal frame gives one step, not another burst.
    EXPECT_LT(clock.owed(), FrameClock::kStep);
    EXPECT_EQ(clock.advance(FrameClock::kStep), 1);
}

TEST(FrameClock, ASlowerGameRunsFewerStepsOfTheSameLength) {
    // Wall time until sixty steps (one second of game time) have run, on a 60 Hz display.
    for (const auto& [speed, seconds] : {std::pair{1.0, 1.0}, {0.85, 1 / 0.85}, {0.7, 1 / 0.7}, {0.5, 2.0}}) {
        FrameClock clock;
        int steps = 0, shown = 0;
        // The bound of 1000 ends the loop if steps stop coming.
        while (steps < 60 && shown < 1000) {
            steps += clock.advance(1.0 / 60.0, speed);
            ++shown;
        }
        EXPECT_NEAR(shown / 60.0, seconds, 1.5 / 60.0) << "speed " << speed;
    }
}
