#pragma once
// How exact each tap of a tape must be: for every press, the frames it could have come instead
// (the other taps where they are) with the run still ending the same way: the same finish with
// the same diamonds, or the same death. For a press held longer than a short tap, the release
// gets a window too. The tape's prefix is played once: the search forks at each frame a tap is
// tried from, and a tried run that meets the tape's own run in the same state stops early.
#include "LevelSolver.h"
#include "platform/InputTape.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvotool {

struct TapWindow {
    uint64_t press = 0, release = 0; // as the tape has them
    float x = 0, y = 0;              // where the hero is at the press
    int earliest = 0, latest = 0;    // press frames that still end the same way (around `press`)
    bool held = false;               // held longer than a short tap: the release window counts
    int releaseEarliest = 0, releaseLatest = 0;
    int width() const { return latest - earliest + 1; }
    int releaseWidth() const { return releaseLatest - releaseEarliest + 1; }
};

struct WindowSettings {
    int jobs = 1;
    // Windows are searched this far on each side of a tap; a window reaching the limit is
    // reported that wide.
    int reach = 30;
};

struct WindowReport {
    std::string outcome; // the tape's own result line
    std::vector<TapWindow> taps;
    uint64_t frames = 0; // simulated, all processes together
    double seconds = 0;
    std::string error;
};

// Presses held at least this long count as held presses.
constexpr int kHeldFrames = kSolverTapFrames + 1;

// The level must be running and not yet stepped; it is left so.
WindowReport measureWindows(const platform::InputTape& tape, const WindowSettings& settings);

// The level's difficulty: the sum over the windows (presses, and releases of held presses)
// of 10 / width. A tap with a 10-frame window adds 1, one that must hit a single frame adds 10.
double difficultyScore(const std::vector<TapWindow>& taps);

} // namespace korvotool
