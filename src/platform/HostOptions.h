#pragma once
// The desktop game's command line. Parsing is separate from acting on it so the rules can
// be tested without starting anything.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HostOptions {
    int windowWidth = 1136; // pixels
    int windowHeight = 640;
    bool windowSizeGiven = false; // --window: this size, not the one the last run left
    bool fullscreen = false;
    std::string language; // --language: a language code kept for later runs, "auto" forgets it
    std::string resDir;   // resource root (holds res/); empty = the built-in default
    std::string dataDir;  // writable directory; empty = the player's data folder
    bool headless = false;
    std::optional<uint64_t> frames; // stop after this many steps
    std::string screenshot;         // PNG of the last frame
    struct FrameShot {
        uint64_t frame = 0; // taken once this many steps have run
        std::string path;
    };
    std::vector<FrameShot> frameShots; // --screenshot FILE@FRAME, in frame order
    std::optional<uint32_t> seed;
    // Developer entry points (later screens read them through the host).
    std::string scene;        // logo, worlds, levels, skins or play
    std::string level;        // "W01 L03" or "1-3"
    std::optional<int> world; // 1-based, for the worlds and levels scenes
    bool dev = false;         // developer items on the screens (unlock all levels)
    std::string levelFile;    // a level dictionary to play levels from instead of the shipped one
    bool practice = false;    // play levels in practice whatever the level grid's toggle says
    std::optional<int> speed; // game speed in percent for this run: 100, 85, 70 or 50
    std::string replay;       // input tape to play back
    std::string record;       // input tape to write
    bool hash = false;        // a fingerprint of the final state after the result line
    std::string frameWork;    // file for each frame's step and drawing times (headless runs draw every frame)
    bool verbose = false;     // debug lines in the log
    bool showHelp = false;
    bool showVersion = false;
};

struct ParseResult {
    HostOptions options;
    std::string error; // empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

// Headless runs that name no end stop after this many steps (ten seconds of game time).
constexpr uint64_t kDefaultHeadlessFrames = 600;
// A replay keeps going this long after its last event for the level to end.
constexpr uint64_t kReplayGraceFrames = 60 * 60;

// The step after which an unattended run stops (every host applies the same rule): the
// frame count asked for, else a replay's last event plus the grace, else the headless
// default; never before the last screenshot. Nothing for a player's run.
std::optional<uint64_t> runFrameLimit(const HostOptions& options, std::optional<uint64_t> replayLastFrame);

} // namespace platform
