#pragma once
// Plays a level headless from a tape or from an autopilot: the tap goes down and up at the
// frames given, counted from the first step of the running play scene, and the level's
// outcome line comes back. The desktop host's --replay, the tape tests and the developers'
// autopilot share this loop, so a tape means the same thing everywhere.
#include "engine/base/Types.h"
#include "platform/InputTape.h"

#include <cstdint>
#include <functional>
#include <string>

class HeroNode;

struct TapeRunResult {
    std::string outcome; // "result: ..." or "result: unfinished frames: F"
    uint64_t frames = 0;
    platform::InputTape tape; // what was played (the autopilot's recording)
};

// Where a tape's tap lands: the middle of the screen, clear of the pause button.
engine::Vec2 tapePoint();

// Plays the running play scene with `tape` for at most `maxFrames` steps. `stop`, when given,
// is asked before every step and ends the run there (the outcome is then "unfinished").
TapeRunResult playTape(const platform::InputTape& tape, uint64_t maxFrames,
                       const std::function<bool(uint64_t frame)>& stop = {});

// Before every step the autopilot is asked whether to press (true) or release (false) the
// tap, or neither (nothing).
using Autopilot = std::function<std::optional<bool>(uint64_t frame, HeroNode* hero)>;
TapeRunResult playAutopilot(const Autopilot& pilot, uint64_t maxFrames);
