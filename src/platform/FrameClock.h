#pragma once
// Turns wall-clock time into whole simulation steps of exactly 1/60 s. A slow frame is
// caught up with a few extra steps; beyond that the lost time is dropped rather than
// piling up (a debugger pause or a dragged window must not fast-forward the game).
#include <cstdint>

namespace platform {

class FrameClock {
  public:
    static constexpr double kStep = 1.0 / 60.0; // seconds
    static constexpr int kMaxCatchUp = 4;       // steps per displayed frame at most

    // Adds `elapsed` seconds of real time, of which the game lives `speed` (1 = all, 0.5 = half:
    // a slower game); returns how many steps to run now.
    int advance(double elapsed, double speed = 1);
    // Forgets the time owed (after returning from the background).
    void reset() { _owed = 0; }
    double owed() const { return _owed; }

  private:
    double _owed = 0;
};

} // namespace platform
