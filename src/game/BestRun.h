#pragma once
// The best run of a level: what the player did (the frames their tap went down and up), how it
// ended, and the hero's path, so it can be raced as a ghost and replayed as a tape. One file a
// level in the writable folder's runs/, written atomically with a backup like every file that
// holds what the player earned; a damaged one is set aside with a log line.
#include "game/GhostPath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BestRun {
    // What the run is kept under: the level's name ("W01 L03"), with "@85" and the like for a
    // run at another game speed.
    std::string key;
    int diamonds = 0; // 0..3
    // The step of play the level was finished in, counted from 0 as a tape counts its frames
    // and as the result line of its replay says.
    int frames = 0;
    std::string skin; // the skin worn
    // Frames counted like `frames`: the tap down at taps[0], up at taps[1], down at taps[2]...
    std::vector<uint32_t> taps;
    std::vector<ghostpath::Sample> path; // one sample a step, the finishing one too: frames + 1

    // More diamonds, then fewer frames.
    bool beats(const BestRun& other) const {
        return diamonds != other.diamonds ? diamonds > other.diamonds : frames < other.frames;
    }
};

namespace bestrun {

constexpr const char* kFolder = "runs";

// The file a key is kept in: its letters, digits and '@' only ("runs/W01L03.plist").
std::string pathFor(const std::string& key);

// The stored best run of `key`, or nothing (none yet, or damaged: set aside and logged, and the
// backup used when it is sound).
std::optional<BestRun> load(const std::string& key);

// Keeps `run` when no stored run of its key beats or equals it. True when it was kept.
bool offer(const BestRun& run);

// Every stored best run, in key order; damaged files are set aside as load() does.
std::vector<BestRun> loadAll();

// The key runs of the level `levelName` are kept under at the game speed being played.
std::string keyFor(const std::string& levelName);

struct Times {
    int frames = 0;     // this run's
    int bestFrames = 0; // the best run's after this one was offered
    bool newBest = false;
};
// Offers `run` and says how it compares.
Times keep(const BestRun& run);

// "mm:ss.cc" of a number of 1/60 s frames.
std::string formatTime(int frames);

} // namespace bestrun
