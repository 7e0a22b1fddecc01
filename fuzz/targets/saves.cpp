// The player's files through their load-and-repair paths: the first byte chooses the levels
// save, the skin catalogue or the settings, the rest is the file as found on disk (its backup
// is the shipped copy). What loads is read the way the screens read it.
#include "FuzzSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "game/PlayerFile.h"
#include "platform/services/DesktopServiceClients.h"

#include <filesystem>

namespace {

// Runs once per process. The folder and both paths are set up before the first call to
// GameManager::shared(), and everything the target saves lands in the scratch folder's saves/.
void startGame() {
    fuzzsupport::quietLog();
    const std::string data = fuzzsupport::scratchDir() + "saves/";
    std::filesystem::create_directories(data);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(fuzzsupport::resourceRoot());
    files->setWritablePath(data);
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    platform::useDesktopServiceClients();
    GameManager::shared();
}

// Each input must start from its own bytes alone, so the file and the siblings an earlier input
// may have left (backup and set-aside corrupt copies) go first. Removing one that isn't there is
// no error.
void putFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    for (const char* suffix : {"", ".bak", ".corrupt", ".corrupt-1"})
        std::filesystem::remove(path + suffix, ec);
    fuzzsupport::writeFile(path, bytes);
}

// The manager outlives the input, so its progress map is replaced with what this file loads before
// any question is asked of it.
void readLevels(GameManager* gm) {
    gm->getLevelsProgressMap() =
        playerfile::loadOrCreate(gamefiles::kLevelsSaveFile, gamefiles::kLevelsSaveAsset, "levels");
    // Asks for all 4 x 10 = 40 levels, whether or not the loaded file mentions them.
    for (int world = 1; world <= 4; ++world) {
        for (int level = 1; level <= 10; ++level) {
            const std::string name = GameManager::getLevelName(world, level);
            (void)gm->getStatusForLevel(name);
            (void)gm->getValueFromLevel(name);
        }
        (void)gm->isWorldComplete(world);
        (void)gm->getCountCollectDiamondsInWorld(world);
    }
    (void)gm->getSumValues();
    (void)gm->getIndexLastWorldOpen();
    (void)gm->isAllLevelsIsComplete(true);
    // Comes last, so the reads above see the progress as loaded and not this change.
    gm->setStatusForLevel("W01 L01", "complete", 2);
}

void readSkins(GameManager* gm) {
    gm->setSkinsDict(
        PlistDict::create(playerfile::loadOrCreate(gamefiles::kSkinsFile, gamefiles::kSkinsAsset, "skins")));
    // Repeats until a pass reports false. A catalogue that never settles would keep the target
    // here, which shows up as a hang.
    while (gm->sortSkins()) {
    }
    // The names hero1 to hero26 are fixed here and do not come from the catalogue, so skins it
    // lacks are asked for too.
    for (int i = 1; i <= 26; ++i)
        (void)gm->isOpenSkin("hero" + std::to_string(i));
    gm->openSkin("hero2");
    (void)gm->getCurrentSkinFilename();
    (void)gm->getCurrentSkinColor();
}

void readSettings() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The settings object is a singleton that lives across inputs; without the reload it would go
    // on answering from the file before this one.
    settings->reload();
    (void)settings->getBoolForKey("sound", true);
    (void)settings->getIntegerForKey("plays", 0);
    (void)settings->getStringForKey("currentSkin", "hero1");
    // Takes the input through the writing side as well; the next settings input removes the result
    // in putFile.
    settings->setIntegerForKey("plays", 1);
    settings->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The static initialiser makes startGame run on the first input only, and even when that input
    // is empty, as the size check follows it.
    static const bool started = (startGame(), true);
    (void)started;
    if (size == 0) return 0;
    const std::string file = fuzzsupport::bytesAsString(data + 1, size - 1);
    GameManager* gm = GameManager::shared();
    // The remainder picks the file: a first byte of 48 gives 0 (levels), 49 gives 1 (skins) and 65
    // gives 2 (settings). An input of one byte is valid and puts an empty file on disk.
    switch (data[0] % 3) {
    case 0:
        putFile(playerfile::pathFor(gamefiles::kLevelsSaveFile), file);
        readLevels(gm);
        break;
    case 1:
        putFile(playerfile::pathFor(gamefiles::kSkinsFile), file);
        readSkins(gm);
        break;
    default:
        putFile(engine::UserDefault::getInstance()->getFilePath(), file);
        readSettings();
        break;
    }
    engine::AutoreleasePool::current().clear(); // the end of a frame, where the game lets them go
    return 0;
}
