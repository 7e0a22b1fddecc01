// How play costs grow with the size of a level: a generated level of 13, 130, 1 300 and
// 13 000 elements (world one's fifth level stacked on itself, one hero at the bottom) is
// built (scene made, entered, stepped once), stepped frame by frame, and left. Each figure
// should grow no faster than the element count; the fitted complexity is printed under each
// group.
//
// Leaving is measured twice. Right after its build a small level is still in the processor's
// caches and a large one is not, so BM_LeaveLevel favours the small sizes; BM_LeaveLevelCold
// pushes the level out of the caches between the build and the leave, so every size starts
// from memory and the ratio between sizes shows the work alone. Building is measured both
// ways too: BM_BuildLevelCold fills the caches with other memory before each build.
#include "BenchGame.h"

#include "engine/base/Value.h"
#include "game/BlockFormat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using benchgame::Setup;
using benchgame::setup;

constexpr const char* kLevelDict = "res/plists/skyLadder_levelDict.plist";
constexpr const char* kTemplate = "W01 L05";
constexpr int kFramesPerEntry = 600; // a stepped level is entered again after ten seconds

// The height of a block: its highest point plus a margin, so copies never overlap.
int blockHeight(const engine::ValueVector& records) {
    int top = 0;
    for (const engine::Value& r : records) {
        const engine::ValueMap& m = r.asValueMap();
        for (const char* key : {"y1", "y2"})
            if (const engine::Value* v = m.find(key)) top = std::max(top, v->asInt());
    }
    return top + 200;
}

// Writes a level dictionary whose "W01 L01" holds `count` records into its own resource
// folder, which goes first on the search paths; returns what went wrong, or an empty string.
// A level the reader would cut short fails: its figure would belong to a smaller level.
std::string useGeneratedLevel(int count) {
    Setup& s = setup();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    static std::string folder;
    if (!folder.empty()) {
        std::vector<std::string> paths = files->getSearchPaths();
        std::erase(paths, folder);
        files->setSearchPaths(paths);
    }
    const engine::ValueMap shipped = files->getValueMapFromFile(kLevelDict);
    const engine::ValueVector* source = blockformat::findBlockElements(shipped, kTemplate);
    if (!source || source->empty()) {
        return "no block \"" + std::string(kTemplate) + "\" in " + files->fullPathForFilename(kLevelDict);
    }
    const int height = blockHeight(*source);
    engine::ValueVector records;
    for (int copy = 0; int(records.size()) < count; ++copy) {
        for (const engine::Value& r : *source) {
            if (int(records.size()) >= count) break;
            engine::ValueMap m = r.asValueMap();
            const engine::Value* name = m.find("name");
            if (copy > 0 && name && name->asString() == "hero") continue;
            for (const char* key : {"y1", "y2"})
                if (const engine::Value* v = m.find(key))
                    m[key] = engine::Value(std::to_string(v->asInt() + copy * height));
            records.emplace_back(std::move(m));
        }
    }
    const std::size_t usable = blockformat::readRecords(records, false).size();
    if (usable != std::size_t(count)) {
        return "the level reader keeps " + std::to_string(usable) + " of the " + std::to_string(count) +
               " generated elements (the rest lie past its coordinate limit)";
    }
    engine::ValueMap block;
    block["name"] = engine::Value("W01 L01");
    block["elements"] = engine::Value(std::move(records));
    engine::ValueMap dict;
    dict["blocks"] = engine::Value(engine::ValueVector{engine::Value(std::move(block))});
    folder = s.dir + "level-" + std::to_string(count) + "/";
    const std::string file = folder + kLevelDict;
    std::error_code ec;
    benchgame::fs::create_directories(benchgame::fs::path(file).parent_path(), ec);
    if (!files->writeValueMapToFile(dict, file)) return "cannot write " + file;
    files->addSearchPath(folder, true);
    GameManager::resetSharedForTests();
    Setup::chooseLevel(0, 0);
    return {};
}

// Writes over a buffer several times the size of the last-level cache, which pushes whatever
// the level left there back to memory.
void evictCaches() {
    static std::vector<std::uint64_t> buffer = [] {
        long bytes = sysconf(_SC_LEVEL3_CACHE_SIZE);
        if (bytes <= 0) bytes = 32L << 20;
        return std::vector<std::uint64_t>(std::size_t(std::max(4 * bytes, 64L << 20)) /
                                          sizeof(std::uint64_t));
    }();
    constexpr std::size_t kPerLine = 64 / sizeof(std::uint64_t);
    for (std::size_t i = 0; i < buffer.size(); i += kPerLine)
        buffer[i] += i;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

// Skips the benchmark with the reason when the level cannot be made as asked.
bool useGeneratedLevel(benchmark::State& state) {
    const std::string fault = useGeneratedLevel(int(state.range(0)));
    if (fault.empty()) return true;
    std::fprintf(stderr, "bench_level_scale: %s\n", fault.c_str());
    state.SkipWithError(fault.c_str());
    return false;
}

// With `cold`, the caches are filled with other memory before each build, so a small level
// does not find what the previous round's one left behind.
void buildLevel(benchmark::State& state, bool cold) {
    Setup& s = setup();
    if (!useGeneratedLevel(state)) return;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        Setup::enterLevel();
        engine::Director::getInstance()->stepFrame();
        state.PauseTiming();
        s.leaveLevel();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_BuildLevel(benchmark::State& state) {
    buildLevel(state, false);
}

void BM_BuildLevelCold(benchmark::State& state) {
    buildLevel(state, true);
}

void BM_StepLevel(benchmark::State& state) {
    Setup& s = setup();
    if (!useGeneratedLevel(state)) return;
    engine::Director* director = engine::Director::getInstance();
    int frames = 0;
    // The frame that enters the scene is part of building it (BM_BuildLevel), not of play.
    auto enter = [director] {
        Setup::enterLevel();
        director->stepFrame();
    };
    enter();
    for (auto _ : state) {
        director->stepFrame();
        if (++frames % kFramesPerEntry == 0) {
            state.PauseTiming();
            s.leaveLevel();
            enter();
            state.ResumeTiming();
        }
    }
    s.leaveLevel();
    state.SetComplexityN(state.range(0));
}

// With `cold`, the level is pushed out of the caches between its build and the leave.
void leaveLevel(benchmark::State& state, bool cold) {
    Setup& s = setup();
    if (!useGeneratedLevel(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        Setup::enterLevel();
        engine::Director::getInstance()->stepFrame();
        if (cold) evictCaches();
        state.ResumeTiming();
        s.leaveLevel();
    }
    state.SetComplexityN(state.range(0));
}

void BM_LeaveLevel(benchmark::State& state) {
    leaveLevel(state, false);
}

void BM_LeaveLevelCold(benchmark::State& state) {
    leaveLevel(state, true);
}

#define KORVO_SIZES ->Arg(13)->Arg(130)->Arg(1300)->Arg(13000)->Complexity(benchmark::oN)->UseRealTime()
BENCHMARK(BM_BuildLevel) KORVO_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLevelCold) KORVO_SIZES->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_StepLevel) KORVO_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeaveLevel) KORVO_SIZES->Unit(benchmark::kMillisecond);
// A fixed count: each turn also pays a build and an eviction, which a small level would
// otherwise repeat tens of thousands of times.
BENCHMARK(BM_LeaveLevelCold) KORVO_SIZES->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
