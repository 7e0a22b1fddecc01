#include "HeadlessGame.h"

#include "app/NewRun.h"
#include "app/ScreenSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "platform/services/DesktopServiceClients.h"
#include "play/NewPlayInterfaceLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace korvotool {

namespace fs = std::filesystem;

bool takePlayOption(const Args& args, std::size_t& i, PlayOptions& options) {
    if (i + 1 >= args.size()) return false;
    if (args[i] == "--res-dir") {
        options.resDir = args[++i];
        return true;
    }
    if (args[i] == "--level-file") {
        options.levelFile = args[++i];
        return true;
    }
    return false;
}

HeadlessGame::HeadlessGame(const std::string& resDir, const std::string& levelFile)
    : _view(std::make_unique<engine::View>()) {
    // Tools play silently and never wait for a sound device.
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    // Nothing is drawn unless asked for (a contact sheet reads pixels, and decodes them then).
    engine::TextureCache::getInstance()->setDecodeWhenDrawn(true);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resDir);
    const engine::Size frame(1136, 640);
    const ScreenSetup setup = chooseScreenSetup(frame);
    _view->setFrameSize(frame.width, frame.height);
    _view->setDesignResolutionSize(setup.designSize.width, setup.designSize.height,
                                   engine::ResolutionPolicy::EXACT_FIT);
    files->addSearchPath(setup.searchPath);
    if (!levelFile.empty()) useLevelFile(levelFile);
    engine::Director::getInstance()->setView(_view.get());
    platform::useDesktopServiceClients();
}

void HeadlessGame::useLevelFile(const std::string& levelFile) {
    // The game reads its levels by their asset name; a folder searched first that holds the
    // other file under that name makes every reader see it.
    std::error_code ec;
    const fs::path file = fs::absolute(levelFile, ec);
    if (!fs::is_regular_file(file, ec)) {
        std::fprintf(stderr, "korvo-tool: level file %s not found\n", levelFile.c_str());
        _ok = false;
        return;
    }
    char tmpl[] = "/tmp/korvo-levels-XXXXXX";
    if (char* dir = mkdtemp(tmpl)) _levels = dir;
    const fs::path target = fs::path(_levels) / gamefiles::kLevelDictAsset;
    if (!_levels.empty()) {
        fs::create_directories(target.parent_path(), ec);
        if (!ec) fs::create_symlink(file, target, ec);
    }
    if (_levels.empty() || ec) {
        std::fprintf(stderr, "korvo-tool: cannot use level file %s: %s\n", levelFile.c_str(),
                     ec ? ec.message().c_str() : "no scratch folder");
        _ok = false;
        return;
    }
    engine::FileUtils::getInstance()->addSearchPath(_levels, true);
}

HeadlessGame::~HeadlessGame() {
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setView(nullptr);
    GameManager::resetSharedForTests();
    dropScratchFolder();
    if (!_levels.empty()) {
        std::error_code ec;
        fs::remove_all(_levels, ec);
    }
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
        // In memory unless TMPDIR says otherwise: a finished level saves its progress with
        // fsync, which on a busy disk costs more than playing the level.
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp && *tmp                                 ? tmp
                                 : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                             : "/tmp";
        std::string tmpl = base + "/korvo-tool-XXXXXX";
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
