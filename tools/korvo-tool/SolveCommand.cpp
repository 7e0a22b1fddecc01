// korvo-tool solve: finds taps that finish a level with the diamonds asked for, without
// being shown the way, and writes them as a tape.
#include "Commands.h"

#include "HeadlessGame.h"
#include "LevelSolver.h"
#include "app/DeveloperStart.h"
#include "game/GameManager.h"

#include <cstdio>
#include <sstream>
#include <thread>

namespace korvotool {

// The library may answer 0 when it cannot tell the number of threads, and one job is the least
// that works.
int defaultJobs() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

// std::stoi throws on text without a number or out of int's range, and stops quietly at the first
// odd character, hence the length test: "12x" uses 2 of 3 characters and is refused. `out` changes
// only on success.
bool parseCount(const std::string& text, int low, int high, int& out) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        if (used != text.size() || v < low || v > high) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

bool parseSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        // Written as !(v > 0) so that NaN is refused as well; infinity fails the upper bound.
        if (used != text.size() || !(v > 0) || v > 1e6) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Names each diamond that no explored run took, where bit i of everTaken stands for diamondsAt[i]:
// with three diamonds and everTaken 5 (bits 0 and 2), only the second is named.
std::string describeUnreached(const std::string& level, const SolveResult& r, int wanted) {
    std::ostringstream out;
    bool named = false;
    // The mask test shifts a 32-bit one, so i must stay below 32.
    for (std::size_t i = 0; i < r.diamondsAt.size() && i < 32; ++i) {
        if (r.everTaken & (1u << i)) continue;
        out << level << ": diamond at (" << r.diamondsAt[i].x << ", " << r.diamondsAt[i].y << ") "
            << (r.exhausted ? "cannot be reached"
                            : "was not reached (the search had to let go of some states)")
            << "\n";
        named = true;
    }
    // Each diamond listed was taken in some run, yet no single run finished with enough of them,
    // so the best count is given instead.
    if (!named) {
        out << level << ": no run finishes with " << wanted
            << " diamonds (most in one run: " << r.bestDiamonds << ")\n";
    }
    return out.str();
}

// The search's own frames per second of wall time and job; the frames played again to reach
// the nodes kept as taps are named apart, on the same line, and not counted in that rate.
void printFigures(const SolveResult& r, int jobs) {
    // Wall time is shared out over the jobs: 120000 frames in 10 s with 4 jobs is 3000 per job.
    // Both rates fall back to 0 when no time was measured.
    const double perJob = r.seconds > 0 ? double(r.frames) / r.seconds / jobs : 0;
    const double stepping = r.stepSeconds > 0 ? double(r.frames) / r.stepSeconds : 0;
    std::printf(
        "simulated %llu frames in %.2f s (%.0f frames/s per job, %d jobs; stepping %.0f frames/s; %llu "
        "nodes grown, %llu of them from kept states, %.0f MB of kept states at most; %llu taps tried; %llu "
        "frames played again to reach kept nodes, %.2f s)\n",
        (unsigned long long)r.frames, r.seconds, perJob, jobs, stepping, (unsigned long long)r.expansions,
        (unsigned long long)r.restoredNodes, r.keptMegabytes, (unsigned long long)r.candidates,
        (unsigned long long)r.replayedFrames, r.replaySeconds);
}

// Returns 2 for bad arguments or a game that did not start, 1 when no run is found, the replay
// disagrees or the tape cannot be written, and 0 for a solved level.
int runSolve(const Args& args) {
    PlayOptions play;
    SolveSettings settings;
    settings.jobs = defaultJobs();
    std::string level, out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Play options are taken out first, so the chain below sees only the solver's own.
        if (takePlayOption(args, i, play)) continue;
        bool ok = true;
        if (a == "--diamonds" && hasValue) {
            ok = parseCount(args[++i], 0, 32, settings.diamonds);
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--time-limit" && hasValue) {
            ok = parseSeconds(args[++i], settings.timeLimit);
        } else if (a == "--jobs" && hasValue) {
            // 256 is also kMaxJobs, the number of job entries SearchPool holds.
            ok = parseCount(args[++i], 1, 256, settings.jobs);
        } else if (a == "--fork-depth" && hasValue) {
            ok = parseCount(args[++i], 1, 4096, settings.forkDepth);
        } else if (a == "--asleep" && hasValue) {
            ok = parseCount(args[++i], 1, 1024, settings.asleep);
        } else if (a == "--keep-mb" && hasValue) {
            ok = parseCount(args[++i], 1, 65536, settings.keepMegabytes);
        } else if (a == "--no-snapshots") {
            settings.snapshots = false;
        } else if (a.rfind("--", 0) != 0 && level.empty()) {
            // Only the first bare word is the level, so a name with a space must come as one
            // argument. A second one, or an option without its value, ends in the branch below.
            level = a;
        } else {
            ok = false;
        }
        if (!ok) {
            // `a` still refers to the option itself after ++i, so "--jobs 0" is reported as
            // '--jobs'.
            std::fprintf(stderr, "korvo-tool solve: bad argument '%s'\n", a.c_str());
            return 2;
        }
    }
    auto choice = parseLevelArgument(level);
    if (!choice) {
        std::fprintf(stderr, "korvo-tool solve: which level? e.g. \"W01 L02\"\n");
        return 2;
    }
    HeadlessGame game(play);
    if (!game.ok()) return 2;
    // The level is already running when the solver is called; the function handed to it starts the
    // same level over with a given seed, by the same two calls in the same order.
    game.beginRun(std::nullopt);
    game.startLevel(choice->worldIndex, choice->levelIndex);
    // The indices count from 0 and the names from 1: indices 0 and 1 are world 1, level 2.
    const std::string name = GameManager::getLevelName(choice->worldIndex + 1, choice->levelIndex + 1);
    const SolveResult r = solveRunningLevel(settings, [&](uint32_t seed) {
        game.beginRun(seed);
        game.startLevel(choice->worldIndex, choice->levelIndex);
    });
    if (!r.error.empty()) {
        std::printf("%s: %s\n", name.c_str(), r.error.c_str());
        return 1;
    }
    // Crashed or lost processes only bring a warning, as a run found by the others still counts.
    if (r.crashed > 0)
        std::fprintf(stderr, "%s: %u search processes crashed; the runs they explored are missing\n",
                     name.c_str(), r.crashed);
    if (r.lost > 0)
        std::fprintf(stderr,
                     "%s: %u search nodes could not be kept or met again; the runs after them are missing\n",
                     name.c_str(), r.lost);
    if (!r.found) {
        // A search cut short by the clock proves nothing about single diamonds, so none are named
        // then.
        if (r.timedOut) {
            std::printf("%s: no run with %d diamonds found in %.0f s\n", name.c_str(), settings.diamonds,
                        settings.timeLimit);
        } else {
            std::printf("%s", describeUnreached(name, r, settings.diamonds).c_str());
        }
        printFigures(r, settings.jobs);
        return 1;
    }
    std::printf("solved %s: %d taps\n", name.c_str(), r.tapCount);
    std::printf("frames:");
    for (const platform::TapeEvent& e : r.tape.events) {
        // Only presses are listed; the releases are found in the saved tape.
        if (e.down) std::printf(" %llu", (unsigned long long)e.frame);
    }
    std::printf("\n%s\n", r.outcome.c_str());
    printFigures(r, settings.jobs);
    // The outcome text decides here, not `found` alone: taps that do not replay to a finish are
    // reported and no tape is written.
    const bool finishedAsAsked = r.outcome.rfind("result: finish diamonds: ", 0) == 0;
    if (!finishedAsAsked) {
        std::printf("%s: the found taps do not replay to the finish (%s)\n", name.c_str(), r.outcome.c_str());
        return 1;
    }
    if (!out.empty()) {
        const std::string header = "level " + name + "\nmade by korvo-tool solve\n" + r.outcome;
        if (!r.tape.save(out, header)) {
            std::fprintf(stderr, "korvo-tool solve: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace korvotool
