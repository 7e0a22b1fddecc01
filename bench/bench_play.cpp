// Headless play speed: every shipped input tape replayed from the level's first frame to its
// result (frames per second and the multiple of real time at 60 frames per second), and the
// cost of building the largest level of the level dictionary (the play scene made, entered
// and stepped once).
//
// The resource root is the build folder (KORVO_RES_DIR overrides); the tapes are found in the
// first "tapes" folder above the program (KORVO_TAPES_DIR overrides).
#include "app/ScreenSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/View.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "platform/InputTape.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/TapePlayer.h"
#include "services/SoundManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kRealTimeFps = 60;

fs::path programDir() {
    return fs::canonical("/proc/self/exe").parent_path();
}

fs::path tapesDir() {
    if (const char* env = std::getenv("KORVO_TAPES_DIR")) return env;
    for (fs::path p = programDir(); !p.empty(); p = p.parent_path()) {
        if (fs::is_directory(p / "tapes")) return p / "tapes";
        if (p == p.parent_path()) break;
    }
    return {};
}

// The desktop window's start-up shape (1136 x 640 pixels), a silent audio back end, the
// generated resources and a throw-away writable folder: what `korvo --headless` plays in.
struct Setup {
    Setup() {
        engine::setLogLevel(engine::LogLevel::Error);
        const char* res = std::getenv("KORVO_RES_DIR");
        const std::string root = res ? res : programDir().parent_path().string();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        std::string tmpl = (fs::temp_directory_path() / "korvo-bench-play-XXXXXX").string();
        dir = std::string(mkdtemp(tmpl.data())) + "/";
        files->setWritablePath(dir);
        engine::UserDefault::getInstance()->reload();
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());

        const engine::Size frame(1136, 640);
        const ScreenSetup screen = chooseScreenSetup(frame);
        view.setFrameSize(frame.width, frame.height);
        view.setDesignResolutionSize(screen.designSize.width, screen.designSize.height,
                                     engine::ResolutionPolicy::EXACT_FIT);
        files->addSearchPath(screen.searchPath);
        engine::Director::getInstance()->setView(&view);
        if (!files->isFileExist("res/plists/skyLadder_levelDict.plist")) {
            std::fprintf(stderr,
                         "bench_play: no level dictionary under %s (build the assets or set KORVO_RES_DIR)\n",
                         root.c_str());
        }
        GameManager::resetSharedForTests();
        SoundManager::resetSharedForTests();
    }
    ~Setup() {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setView(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The level (0-based indices) that the next play scene builds, as the level selection sets it.
    static void chooseLevel(int world, int level) {
        GameManager* gm = GameManager::shared();
        gm->setCurrentWorldIndex(world);
        gm->setCurrentLevelIndex(level);
    }
    // Makes a new play scene of the chosen level the running scene.
    static void enterLevel() {
        engine::Director::getInstance()->replaceScene(NewPlayInterfaceLayer::createScene());
    }
    // Ends the scene; the reset forgets the view, so it is given back.
    void leaveLevel() {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setView(&view);
    }

    engine::View view;
    std::string dir;
};

Setup& setup() {
    static Setup s;
    return s;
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
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMicrosecond);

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
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
