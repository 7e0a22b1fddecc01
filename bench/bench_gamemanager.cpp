// Cost of building the game state from the real data files: on first launch (the writable
// copies are made) and on a later launch (they are read), of one recorded level result
// (a whole atomic save), and of what the level grid reads of the save on every visit. The resource root is
// the build folder (KORVO_RES_DIR overrides).
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "services/SoundManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Setup {
    Setup() {
        engine::setLogLevel(engine::LogLevel::Error);
        const char* res = std::getenv("KORVO_RES_DIR");
        std::string root =
            res ? res : std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
        engine::FileUtils::getInstance()->setResourceRoot(root);
        if (!engine::FileUtils::getInstance()->isFileExist("res/plists/config.plist")) {
            std::fprintf(
                stderr, "bench_gamemanager: no res/plists under %s (build the assets or set KORVO_RES_DIR)\n",
                root.c_str());
        }
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvo-bench-XXXXXX").string();
        dir = std::string(mkdtemp(tmpl.data())) + "/";
        engine::FileUtils::getInstance()->setWritablePath(dir);
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    }
    ~Setup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void relaunch() {
        GameManager::resetSharedForTests();
        SoundManager::resetSharedForTests();
        engine::UserDefault::getInstance()->reload();
        benchmark::DoNotOptimize(GameManager::shared());
    }
    std::string dir;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_ConstructFirstLaunch(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(s.dir, ec))
            std::filesystem::remove(e.path(), ec);
        state.ResumeTiming();
        s.relaunch();
    }
}
BENCHMARK(BM_ConstructFirstLaunch)->Unit(benchmark::kMillisecond);

void BM_ConstructLaterLaunch(benchmark::State& state) {
    Setup& s = setup();
    s.relaunch(); // the writable copies exist from here on
    for (auto _ : state)
        s.relaunch();
}
BENCHMARK(BM_ConstructLaterLaunch)->Unit(benchmark::kMillisecond);

void BM_RecordLevelResult(benchmark::State& state) {
    setup().relaunch();
    GameManager* gm = GameManager::shared();
    int i = 0;
    for (auto _ : state) {
        // Results only ever rise, and a save that would hold the same bytes is not written
        // again: take the level's diamonds back first so every result timed is a real write.
        const std::string name = GameManager::getLevelName(1 + (i / 10) % 4, 1 + i % 10);
        state.PauseTiming();
        if (engine::Value* all = gm->getLevelsProgressMap().find("levels");
            all && all->getType() == engine::Value::Type::VECTOR) {
            for (engine::Value& e : all->asValueVector()) {
                if (e.getType() != engine::Value::Type::MAP) continue;
                engine::ValueMap& m = e.asValueMap();
                const engine::Value* n = m.find("name");
                if (n && n->getType() == engine::Value::Type::STRING && n->asString() == name)
                    m.insert("value", engine::Value(0));
            }
        }
        state.ResumeTiming();
        gm->setStatusForLevel(name, "complete", 1 + i % 3);
        ++i;
    }
}
BENCHMARK(BM_RecordLevelResult)->Unit(benchmark::kMicrosecond);

void BM_ReadLevelGrid(benchmark::State& state) {
    setup().relaunch();
    GameManager* gm = GameManager::shared();
    for (auto _ : state) {
        for (int world = 1; world <= 4; ++world) {
            for (int level = 1; level <= 10; ++level) {
                const std::string name = GameManager::getLevelName(world, level);
                benchmark::DoNotOptimize(gm->getStatusForLevel(name));
                benchmark::DoNotOptimize(gm->getValueFromLevel(name));
            }
        }
    }
}
BENCHMARK(BM_ReadLevelGrid)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
