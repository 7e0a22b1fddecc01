// korvo-tool runs: the best runs a player's data folder keeps, one line each, and any of them
// written out as a tape that replays it (korvo --level L --replay FILE).
#include "Commands.h"

#include "app/DeveloperStart.h"
#include "engine/storage/FileUtils.h"
#include "game/BestRun.h"
#include "game/GameManager.h"
#include "platform/InputTape.h"

#include <cstdio>
#include <filesystem>

namespace korvotool {
namespace {

// The stored taps alternate press and release, beginning with a press, so even indices are
// presses: 10, 14, 30 means down at 10, up at 14 and down again at 30. Only the events are filled
// in; the rest of the tape keeps its defaults.
platform::InputTape tapeOf(const BestRun& run) {
    platform::InputTape tape;
    for (std::size_t i = 0; i < run.taps.size(); ++i)
        tape.events.emplace_back(run.taps[i], i % 2 == 0);
    return tape;
}

// The stored run `wanted` names: its key as listed, or the level in any of the forms --level
// takes ("1-1", "W01 L01").
const BestRun* find(const std::vector<BestRun>& runs, const std::string& wanted) {
    // An exact key wins, so a run whose key is not a level name can still be picked as listed.
    for (const BestRun& run : runs)
        if (run.key == wanted) return &run;
    if (auto level = parseLevelArgument(wanted)) {
        const std::string name = GameManager::getLevelName(level->worldIndex + 1, level->levelIndex + 1);
        for (const BestRun& run : runs)
            if (run.key == name) return &run;
    }
    // The result points into runs, so that vector must stay alive and unchanged while it is used;
    // null means no run matched.
    return nullptr;
}

int usage() {
    std::fprintf(stderr, "usage: korvo-tool runs [--data-dir D] [--export LEVEL --out FILE]\n");
    return 2;
}

} // namespace

int runRuns(const Args& args) {
    std::string dataDir, exportKey, out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else if (args[i] == "--export" && i + 1 < args.size()) {
            exportKey = args[++i];
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            return usage();
        }
    }
    // Exporting needs both the level and the file, and listing needs neither. Comparing the two
    // tests for emptiness refuses one without the other.
    if (exportKey.empty() != out.empty()) return usage();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (dataDir.empty()) {
        files->setApplicationFolder("korvo"); // the game's own folder, as the game finds it
    } else {
        // With the error code, a path that cannot be examined counts as not a folder instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::is_directory(dataDir, ec)) {
            std::fprintf(stderr, "korvo-tool runs: %s is not a folder\n", dataDir.c_str());
            return 1;
        }
        files->setWritablePath(dataDir);
    }
    // The folder has to be chosen before this, since the call takes no path of its own.
    const std::vector<BestRun> runs = bestrun::loadAll();

    if (exportKey.empty()) {
        if (runs.empty()) std::printf("no best runs in %s\n", files->getWritablePath().c_str());
        for (const BestRun& run : runs) {
            // Two entries make one tap, and adding one first counts a last press that has no
            // release: 3 entries are 2 taps.
            std::printf("%s: time %s frames %d diamonds %d taps %zu skin %s\n", run.key.c_str(),
                        bestrun::formatTime(run.frames).c_str(), run.frames, run.diamonds,
                        (run.taps.size() + 1) / 2, run.skin.c_str());
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    const BestRun* run = find(runs, exportKey);
    if (!run) {
        std::fprintf(stderr, "korvo-tool runs: no best run of \"%s\" in %s\n", exportKey.c_str(),
                     files->getWritablePath().c_str());
        return 1;
    }
    // The header records the level, the time and the expected result, so a replay can be compared
    // with the stored run.
    const std::string header = "level " + run->key + "\nbest run, time " + bestrun::formatTime(run->frames) +
                               "\nresult: finish diamonds: " + std::to_string(run->diamonds) +
                               " frames: " + std::to_string(run->frames);
    // The success line below is printed only once the tape has been saved; a failed save returns
    // 1.
    if (!tapeOf(*run).save(out, header)) {
        std::fprintf(stderr, "korvo-tool runs: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: wrote %s\n", run->key.c_str(), out.c_str());
    return 0;
}

} // namespace korvotool
