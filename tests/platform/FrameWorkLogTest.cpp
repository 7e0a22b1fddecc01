#include "platform/FrameWorkLog.h"

#include <gtest/gtest.h>

using platform::FrameWorkLog;

// A window's loop: the starting picture, a pass that catches up two steps, a display faster
// than the game drawing a frame twice. Each frame's work is its own step and its first drawing.
TEST(FrameWorkLog, EachFrameHasItsStepAndItsFirstDrawing) {
    using namespace std::chrono;
    const FrameWorkLog::Clock::time_point t0{microseconds(1000)};
    FrameWorkLog log;
    log.drawn(0, 0.004, t0);
    log.stepped(1, 0.001);
    log.stepped(2, 0.002);
    log.drawn(2, 0.003, t0 + microseconds(16000));
    log.drawn(2, 0.009, t0 + microseconds(20000)); // drawn again: not this frame's work
    log.stepped(3, 0.0005);
    log.drawn(3, 0.0015, t0 + microseconds(33000));

    ASSERT_EQ(log.frames().size(), 4u);
    EXPECT_EQ(log.text(), "# frame step_us draw_us shown_us (monotonic clock)\n"
                          "0 0 4000 1000\n"
                          "1 1000 0 0\n" // stepped on the way to frame 2, never shown
                          "2 2000 3000 17000\n"
                          "3 500 1500 34000\n");
}
