// korvo-tool difficulty: how exact each tap of a tape must be, the narrowest taps, and one
// score for the level (docs/solver.md says how it is counted).
#include "Commands.h"

#include "HeadlessGame.h"
#include "TapeWindows.h"
#include "app/DeveloperStart.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace korvotool {

// Plays nothing until the arguments, the level and the tape are all known, then starts the level
// with the tape's own seed and has measureWindows find how far each press and release can shift.
// The game must be started first and stay alive during the measurement, which receives only the
// tape and the settings. The report lists the taps in their given order, then the tightest ones,
// then the score. Failures return 2, whether they come from arguments, loading or measuring.
int runDifficulty(const Args& args) {
    PlayOptions play;
    WindowSettings settings;
    settings.jobs = defaultJobs();
    std::string level, tapeFile;
    int shown = 5;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Must come before the other tests: it moves i past the value it takes, and the remaining
        // branches would reject these options as unknown.
        if (takePlayOption(args, i, play)) continue;
        bool ok = true;
        if (a == "--level" && hasValue) {
            level = args[++i];
        } else if (a == "--jobs" && hasValue) {
            ok = parseCount(args[++i], 1, 256, settings.jobs);
        } else if (a == "--reach" && hasValue) {
            ok = parseCount(args[++i], 1, 600, settings.reach);
        } else if (a == "--show" && hasValue) {
            // Zero is allowed here and leaves out the list of narrowest taps together with its
            // heading.
            ok = parseCount(args[++i], 0, 100000, shown);
        } else if (a.rfind("--", 0) != 0 && tapeFile.empty()) {
            // Only the first bare argument is the tape; a second one, or an option lacking its
            // value, falls through to the error.
            tapeFile = a;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "korvo-tool difficulty: bad argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // The level is named by --level or by the tape's file name ("W01L03.tape").
    auto choice = parseLevelArgument(level.empty() ? std::filesystem::path(tapeFile).stem().string() : level);
    std::string error;
    auto tape = platform::InputTape::load(tapeFile, &error);
    if (!tape || !choice) {
        std::fprintf(stderr, "korvo-tool difficulty: %s\n",
                     !tape ? error.c_str() : "which level? --level L, or a tape named like W01L03.tape");
        return 2;
    }
    HeadlessGame game(play);
    // The constructor has already printed why the level file could not be used.
    if (!game.ok()) return 2;
    game.beginRun(tape->seed());
    game.startLevel(choice->worldIndex, choice->levelIndex);
    const WindowReport r = measureWindows(*tape, settings);
    if (!r.error.empty()) {
        std::fprintf(stderr, "korvo-tool difficulty: %s\n", r.error.c_str());
        return 2;
    }
    std::printf("ends: %s\n", r.outcome.c_str());
    std::printf("taps: %zu\n", r.taps.size());
    for (const TapWindow& t : r.taps) {
        std::printf("tap %llu-%llu at (%.0f, %.0f): press %d..%d (%d frames)", (unsigned long long)t.press,
                    (unsigned long long)t.release, double(t.x), double(t.y), t.earliest, t.latest, t.width());
        if (t.held)
            std::printf(", release %d..%d (%d frames)", t.releaseEarliest, t.releaseLatest, t.releaseWidth());
        std::printf("\n");
    }
    // These pointers refer into r.taps, so the report must outlive the list and stay unchanged;
    // sorting them leaves the report's order alone.
    std::vector<const TapWindow*> order;
    for (const TapWindow& t : r.taps)
        order.push_back(&t);
    // A held tap counts by its tighter end: a press window of 8 frames and a release window of 3
    // rank as 3. For other taps the release plays no part.
    auto narrowest = [](const TapWindow* t) {
        return t->held ? std::min(t->width(), t->releaseWidth()) : t->width();
    };
    // The stable sort keeps equally narrow taps in report order, so the cut at `shown` favours the
    // earlier entries.
    std::stable_sort(order.begin(), order.end(),
                     [&](const TapWindow* a, const TapWindow* b) { return narrowest(a) < narrowest(b); });
    if (!order.empty() && shown > 0) std::printf("narrowest:\n");
    for (std::size_t i = 0; i < order.size() && int(i) < shown; ++i) {
        std::printf("  %d frames: tap at frame %llu, hero at (%.0f, %.0f)\n", narrowest(order[i]),
                    (unsigned long long)order[i]->press, double(order[i]->x), double(order[i]->y));
    }
    std::printf("difficulty: %.2f\n", difficultyScore(r.taps));
    std::printf("simulated %llu frames in %.2f s (%d jobs)\n", (unsigned long long)r.frames, r.seconds,
                settings.jobs);
    return 0;
}

} // namespace korvotool
