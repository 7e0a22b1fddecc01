#pragma once
// The game as `korvo --headless` plays it, for benchmarks: the desktop window's start-up
// shape, a silent audio back end, the generated resources and a throw-away writable folder.
// The resource root is the build folder (KORVO_RES_DIR overrides).
#include "app/ScreenSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/View.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "play/NewPlayInterfaceLayer.h"
#include "services/SoundManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace benchgame {

namespace fs = std::filesystem;

inline fs::path programDir() {
    return fs::canonical("/proc/self/exe").parent_path();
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
        std::string tmpl = (fs::temp_directory_path() / "korvo-bench-XXXXXX").string();
        dir = std::string(mkdtemp(tmpl.data())) + "/";
        files->setWritablePath(dir);
        engine::UserDefault::getInstance()->reload();
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
        // As headless play: pictures decode when first drawn, so no timed frame decodes one
        // that the game never shows.
        engine::TextureCache::getInstance()->setDecodeWhenDrawn(true);

        const engine::Size frame(1136, 640);
        const ScreenSetup screen = chooseScreenSetup(frame);
        view.setFrameSize(frame.width, frame.height);
        view.setDesignResolutionSize(screen.designSize.width, screen.designSize.height,
                                     engine::ResolutionPolicy::EXACT_FIT);
        files->addSearchPath(screen.searchPath);
        engine::Director::getInstance()->setView(&view);
        if (!files->isFileExist("res/plists/skyLadder_levelDict.plist")) {
            std::fprintf(stderr,
                         "benchmark: no level dictionary under %s (build the assets or set KORVO_RES_DIR)\n",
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

inline Setup& setup() {
    static Setup s;
    return s;
}

} // namespace benchgame
