#include "HeadlessGame.h"

#include "app/NewRun.h"
#include "app/ScreenSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "play/NewPlayInterfaceLayer.h"

#include <cstdlib>
#include <filesystem>

namespace korvotool {

HeadlessGame::HeadlessGame(const std::string& resDir) : _view(std::make_unique<engine::View>()) {
    // Tools play silently and never wait for a sound device.
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resDir);
    const engine::Size frame(1136, 640);
    const ScreenSetup setup = chooseScreenSetup(frame);
    _view->setFrameSize(frame.width, frame.height);
    _view->setDesignResolutionSize(setup.designSize.width, setup.designSize.height,
                                   engine::ResolutionPolicy::EXACT_FIT);
    files->addSearchPath(setup.searchPath);
    engine::Director::getInstance()->setView(_view.get());
}

HeadlessGame::~HeadlessGame() {
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setView(nullptr);
    GameManager::resetSharedForTests();
    dropScratchFolder();
}

void HeadlessGame::dropScratchFolder() {
    if (_scratch.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_scratch, ec);
    _scratch.clear();
}

void HeadlessGame::beginRun(std::optional<uint32_t> seed) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A tool run must never touch the player's saves.
    if (!std::getenv("KORVO_DATA_DIR")) {
        dropScratchFolder();
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvo-tool-XXXXXX";
        if (char* dir = mkdtemp(tmpl.data())) {
            _scratch = dir;
            files->setWritablePath(_scratch + "/");
        }
    }
    resetForNewRun(_view.get(), seed);
}

void HeadlessGame::startLevel(int worldIndex, int levelIndex) {
    GameManager* gm = GameManager::shared();
    gm->setCurrentWorldIndex(worldIndex);
    gm->setCurrentLevelIndex(levelIndex);
    engine::Director::getInstance()->runWithScene(NewPlayInterfaceLayer::createScene());
}

} // namespace korvotool
