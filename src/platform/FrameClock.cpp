#include "platform/FrameClock.h"

namespace platform {

int FrameClock::advance(double elapsed, double speed) {
    if (elapsed > 0 && speed > 0) _owed += elapsed * speed;
    // A hair of tolerance so a 60 Hz display whose timer reads 16.66 ms still gets one
    // step per frame instead of alternating zero and two.
    constexpr double kSlack = 0.0005;
    int steps = 0;
    while (_owed + kSlack >= kStep && steps < kMaxCatchUp) {
        _owed -= kStep;
        ++steps;
    }
    // A step taken early within the slack is paid back by the next frame, so over time
    // the game runs at exactly real speed.
    if (steps == kMaxCatchUp && _owed > kStep) _owed = 0;
    return steps;
}

} // namespace platform
