// Headless play speed: every shipped input tape replayed from the level's first frame to its
// result (frames per second and the multiple of real time at 60 frames per second), and the
// cost of building the largest level of the level dictionary (the play scene made, entered
// and stepped once).
//
// The resource root is the build folder (KORVO_RES_DIR overrides); the tapes are found in the
// first "tapes" folder above the program (KORVO_TAPES_DIR overrides).
#include "BenchGame.h"
#include "app/TapePlayer.h"
#include "engine/base/Random.h"
#include "platform/InputTape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using benchgame::programDir;
using benchgame::Setup;
using benchgame::setup;

constexpr double kRealTimeFps = 60;

fs::path tapesDir() {
    if (const char* env = std::getenv("KORVO_TAPES_DIR")) return env;
    for (fs::path p = programDir(); !p.empty(); p = p.parent_path()) {
        if (fs::is_directory(p / "tapes")) return p / "tapes";
        if (p == p.parent_path()) break;
    }
    return {};
}

// "W01L03" -> world 0, level 2.
std::optional<std::pair<int, int>> levelOfTape(const fs::path& tape) {
    int world = 0, level = 0;
    if (std::sscanf(tape.stem().string().c_str(), "W%2dL%2d", &world, &level) != 2) return std::nullopt;
    return std::make_pair(world - 1, level - 1);
}

void BM_ReplayTape(benchmark::State& state, const fs::path& path) {
    Setup& s = setup();
    std::string error;
    const auto tape = platform::InputTape::load(path.string(), &error);
    const auto level = levelOfTape(path);
    if (!tape || !level) {
        state.SkipWithError((path.filename().string() + ": " + (tape ? "not a level name" : error)).c_str());
        return;
    }
    const uint64_t limit = tape->lastFrame() + 60 * 60;
    uint64_t frames = 0;
    std::string outcome;
    for (auto _ : state) {
        state.PauseTiming();
        engine::seedRandom(tape->seed());
        Setup::chooseLevel(level->first, level->second);
        Setup::enterLevel();
        state.ResumeTiming();
        const TapeRunResult result = playTape(*tape, limit);
        state.PauseTiming();
        frames += result.frames;
        outcome = result.outcome;
        s.leaveLevel();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(double(frames) / kRealTimeFps, benchmark::Counter::kIsRate);
    state.counters["frames"] =
        double(frames) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetLabel(outcome);
    // A replay that no longer finishes measures something else than the shipped level.
    if (outcome.rfind("result: finish", 0) != 0)
        state.SkipWithError(("the tape did not finish: " + outcome).c_str());
}

// The level with the most element records, as (world, level, record count).
struct Largest {
    int world = 0, level = 0;
    std::size_t records = 0;
    std::string name;
};

Largest largestLevel() {
    setup();
    const engine::ValueMap dict =
        engine::FileUtils::getInstance()->getValueMapFromFile("res/plists/skyLadder_levelDict.plist");
    Largest best;
    const engine::Value* blocks = dict.find("blocks");
    if (!blocks || blocks->getType() != engine::Value::Type::VECTOR) return best;
    for (const engine::Value& b : blocks->asValueVector()) {
        if (b.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& block = b.asValueMap();
        const engine::Value* name = block.find("name");
        const engine::Value* elements = block.find("elements");
        int world = 0, level = 0;
        if (!name || !elements || elements->getType() != engine::Value::Type::VECTOR ||
            std::sscanf(name->asString().c_str(), "W%2d L%2d", &world, &level) != 2) {
            continue;
        }
        if (elements->asValueVector().size() > best.records) {
            best = {world - 1, level - 1, elements->asValueVector().size(), name->asString()};
        }
    }
    return best;
}

void BM_BuildLargestLevel(benchmark::State& state) {
    Setup& s = setup();
    const Largest largest = largestLevel();
    if (largest.records == 0) {
        state.SkipWithError("no level in the level dictionary");
        return;
    }
    Setup::chooseLevel(largest.world, largest.level);
    for (auto _ : state) {
        Setup::enterLevel();
        engine::Director::getInstance()->stepFrame();
        state.PauseTiming();
        s.leaveLevel();
        state.ResumeTiming();
    }
    state.counters["records"] = double(largest.records);
    state.SetLabel(largest.name);
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One benchmark per shipped tape, registered before main runs them.
const bool kTapesRegistered = [] {
    const fs::path dir = tapesDir();
    std::vector<fs::path> tapes;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".tape") tapes.push_back(e.path());
    std::sort(tapes.begin(), tapes.end());
    if (tapes.empty()) std::fprintf(stderr, "bench_play: no tapes found (set KORVO_TAPES_DIR)\n");
    for (const fs::path& t : tapes) {
        benchmark::RegisterBenchmark(("BM_ReplayTape/" + t.stem().string()).c_str(),
                                     [t](benchmark::State& s) { BM_ReplayTape(s, t); })
            ->Unit(benchmark::kMillisecond)
            // Frames per wall-clock second: what a player's shell or CI waits for.
            ->UseRealTime();
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
