#include "HeadlessGame.h"

#include "app/ScreenSetup.h"
#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "play/NewPlayInterfaceLayer.h"

#include <SDL.h>

#include <cstdlib>

namespace korvotool {

HeadlessGame::HeadlessGame(const std::string& resDir) : _view(std::make_unique<engine::View>()) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resDir);
    // A tool run must never touch the player's saves.
    if (!std::getenv("KORVO_DATA_DIR")) {
        char tmpl[] = "/tmp/korvo-tool-XXXXXX";
        if (char* dir = mkdtemp(tmpl)) files->setWritablePath(std::string(dir) + "/");
    }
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
}

void HeadlessGame::startLevel(int worldIndex, int levelIndex) {
    GameManager* gm = GameManager::shared();
    gm->setCurrentWorldIndex(worldIndex);
    gm->setCurrentLevelIndex(levelIndex);
    engine::Director::getInstance()->runWithScene(NewPlayInterfaceLayer::createScene());
}

} // namespace korvotool
