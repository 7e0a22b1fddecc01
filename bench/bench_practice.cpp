// What a practice death costs: the level built afresh and its attempt played again, unseen, up
// to a checkpoint near the end of the longest shipped tape. The figure is the time the game
// stands still when the hero comes back.
//
// The resource root is the build folder (KORVO_RES_DIR overrides); the tapes are found in the
// first "tapes" folder above the program (KORVO_TAPES_DIR overrides).
#include "BenchGame.h"
#include "app/TapePlayer.h"
#include "engine/base/Random.h"
#include "game/PlayOptions.h"
#include "platform/InputTape.h"
#include "play/PracticeRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using benchgame::programDir;
using benchgame::Setup;
using benchgame::setup;

fs::path tapesDir() {
    if (const char* env = std::getenv("KORVO_TAPES_DIR")) return env;
    for (fs::path p = programDir(); !p.empty(); p = p.parent_path()) {
        if (fs::is_directory(p / "tapes")) return p / "tapes";
        if (p == p.parent_path()) break;
    }
    return {};
}

struct LongestTape {
    fs::path path;
    platform::InputTape tape;
    int world = 0, level = 0;
};

std::optional<LongestTape> longestTape() {
    std::optional<LongestTape> best;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tapesDir(), ec)) {
        int world = 0, level = 0;
        if (e.path().extension() != ".tape" ||
            std::sscanf(e.path().stem().string().c_str(), "W%2dL%2d", &world, &level) != 2)
            continue;
        auto tape = platform::InputTape::load(e.path().string());
        if (tape && (!best || tape->lastFrame() > best->tape.lastFrame()))
            best = LongestTape{e.path(), *tape, world - 1, level - 1};
    }
    return best;
}

void BM_RestoreCheckpointNearTheEnd(benchmark::State& state) {
    Setup& s = setup();
    const auto longest = longestTape();
    if (!longest) {
        state.SkipWithError("no shipped tape found (set KORVO_TAPES_DIR)");
        return;
    }
    playoptions::forcePractice(true);
    const uint64_t at = longest->tape.lastFrame() * 9 / 10;
    uint64_t replayed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::seedRandom(longest->tape.seed());
        Setup::chooseLevel(longest->world, longest->level);
        Setup::enterLevel();
        playTape(longest->tape, at);
        PracticeRun* run = PracticeRun::current();
        if (!run || !run->takeCheckpointByHand(GameManager::shared()->getNewPlayLevelLayer())) {
            state.SkipWithError("no checkpoint could be taken");
            break;
        }
        state.ResumeTiming();
        run->restore();
        state.PauseTiming();
        replayed = run->getFrames();
        s.leaveLevel();
        state.ResumeTiming();
    }
    playoptions::forcePractice(std::nullopt);
    PracticeRun::end();
    state.counters["frames_replayed"] = double(replayed);
    state.SetLabel(longest->path.stem().string());
}
BENCHMARK(BM_RestoreCheckpointNearTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
