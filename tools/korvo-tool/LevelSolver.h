#pragma once
// Finds taps that finish the running level with enough diamonds. The search forks: a search
// node is the play state at a moment the hero can jump, and a tap is tried by forking the
// process that holds it at that frame, so the frames before it are not played again. A node
// near the level's start in the process tree sleeps in a process of its own; a deeper one is
// kept as its taps and played again from the start when it is grown, since a fork costs the
// kernel more the more ancestors the process has. States already explored (by any process)
// end a branch; a node is grown by letting the hero wait and trying a tap every few frames
// while it stands, and the most promising node (more diamonds, then higher, then fewer taps)
// is grown first.
#include "platform/InputTape.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korvotool {

struct SolveSettings {
    int diamonds = 3;       // the finish counts only with at least this many
    double timeLimit = 120; // seconds
    int jobs = 1;           // processes running at once
    int maxWait = 600;      // frames a node waits before its last tap is tried
    int maxFlight = 900;    // frames after a tap before the hero must stand again
    int forkDepth = 4;      // forks below the level's start after which a node is kept as its taps
    // Nodes asleep in processes of their own: the best this many sleep, the others are kept as
    // their taps (an arriving node is kept at once only past twice as many).
    int asleep = 256;
    // Taps are tried from snapshots of the play state inside a process where the build can
    // keep them; false: every tap tried is a forked process.
    bool snapshots = true;
    // With snapshots: the memory the jobs together may keep node states in (the least promising
    // make way; a node whose state is not kept is played again from the level's start).
    int keepMegabytes = 512;
    bool quiet = false; // no progress lines on stderr
};

struct SolveResult {
    bool found = false;
    platform::InputTape tape;
    std::string outcome; // the found tape's replay line ("result: finish diamonds: 3 frames: F")
    int tapCount = 0;
    uint64_t frames = 0; // simulated by the search, all processes together
    double seconds = 0;
    double stepSeconds = 0; // time spent stepping frames, all processes together
    uint64_t candidates = 0, expansions = 0;
    uint32_t crashed = 0;        // search processes a signal ended (their branches are lost)
    uint32_t lost = 0;           // kept nodes that could not be stored or met again
    uint64_t replayedFrames = 0; // played again from the start to reach kept nodes (not in `frames`)
    double replaySeconds = 0;
    uint64_t restoredNodes = 0; // grown from a state a job kept, with no frame played again
    double keptMegabytes = 0;   // the most the kept states took
    bool timedOut = false;
    // Every state reachable with a tap on any frame was explored: a diamond no run took
    // cannot be taken.
    bool exhausted = false;
    // For a failed search: the diamonds some explored run took, the most taken in one run.
    uint32_t everTaken = 0;
    int bestDiamonds = 0;
    float bestY = 0;
    struct Place {
        float x, y;
    };
    std::vector<Place> diamondsAt; // the level's diamonds, in file order (bits of everTaken)
    std::string error;
};

// The tap length of a solved tape, in frames (a short tap, as a player's finger makes).
constexpr int kSolverTapFrames = 2;

// Starts the level again as a replay of a tape does, with the tape's random seed.
using LevelRestart = std::function<void(uint32_t seed)>;

// The level must be running and not yet stepped (the state `startLevel` leaves). This
// process only directs: the simulation happens in forked children, so it returns with the
// level still at frame 0. The tape found is checked by playing it from a restart.
SolveResult solveRunningLevel(const SolveSettings& settings, const LevelRestart& restart);

} // namespace korvotool
