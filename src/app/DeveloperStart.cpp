/*
 * Turns the command line's scene, level and world choices into the first scene to run, or into an
 * error text. A null scene has two meanings that the caller tells apart by the error: empty means
 * the normal start, filled means the request was refused. Choices travel to the scenes through
 * GameManager, whose current world and level are set before the scene is created.
 */
#include "app/DeveloperStart.h"

#include "app/LogoLayer.h"
#include "editor/EditorBlock.h"
#include "editor/EditorInterfaceLayer.h"
#include "editor/PlayInterfaceLayer.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/SkinsLayer.h"
#include "play/NewPlayInterfaceLayer.h"
#include "services/SoundManager.h"

#include <regex>

std::optional<LevelChoice> parseLevelArgument(const std::string& text) {
    // Either "W<world> L<level>" (the space optional) or "<world>-<level>" / "<world> <level>".
    // Anything else, "-1--1" or "1-3-4" say, is a typing slip, not a level.
    static const std::regex kSpelling(R"(^(?:[Ww](\d{1,3}) ?[Ll](\d{1,3})|(\d{1,3})[- ](\d{1,3}))$)");
    // Groups 1 and 2 match together, or else 3 and 4, so testing one of a pair is enough. At most
    // three digits get through, which keeps std::stoi from overflowing.
    std::smatch m;
    if (!std::regex_match(text, m, kSpelling)) return std::nullopt;
    const int world = std::stoi(m[1].matched ? m[1].str() : m[3].str());
    const int level = std::stoi(m[2].matched ? m[2].str() : m[4].str());
    // The place after the last world has no levels to play.
    if (world < 1 || world > GameManager::kLastWorldIndex || level < 1 || level > 10) return std::nullopt;
    // The text counts from 1 and the indices from 0: "W01 L03" and "1-3" both give {0, 2}.
    return LevelChoice{world - 1, level - 1};
}

engine::Scene* developerStartScene(const DeveloperStart& start, std::string& error) {
    if (!start.levelFile.empty()) {
        // Checks only that the key is there, not what it holds.
        if (!engine::FileUtils::getInstance()->getValueMapFromFile(start.levelFile).count("blocks")) {
            error = "--level-file " + start.levelFile + " is not a level dictionary with \"blocks\"";
            return nullptr;
        }
        // Set before the early return below, so a level file given alone still takes effect: the
        // start is the normal one, and the levels come from that file.
        GameManager::shared()->setPlayLevelDictFile(start.levelFile);
    }
    if (start.scene.empty() && start.level.empty()) return nullptr;
    // A level alone implies the play scene; the check further down therefore refuses a level only
    // when another scene was named.
    const std::string scene = start.scene.empty() ? "play" : start.scene;
    static const char* const kKnown = "logo, worlds, levels, skins, play, editor, endless";
    const bool developers = scene == "editor" || scene == "endless";
    if (scene != "logo" && scene != "worlds" && scene != "levels" && scene != "skins" && scene != "play" &&
        !developers) {
        error = "unknown scene '" + scene + "' (known: " + kKnown + ")";
        return nullptr;
    }
    // The combination checks come before the current world is touched, so a request they refuse
    // leaves it as it was.
    if (developers && !start.dev) {
        error = "the " + scene + " is a developer tool: add --dev";
        return nullptr;
    }
    if (!start.level.empty() && scene != "play") {
        error = "--level goes with the play scene, not '" + scene + "'";
        return nullptr;
    }
    if (start.world && scene != "worlds" && scene != "levels") {
        error = "--world goes with the worlds or levels scene, not '" + scene + "'";
        return nullptr;
    }
    GameManager* gm = GameManager::shared();
    // The option is 1-based and the manager's index 0-based: --world 3 is stored as 2.
    if (start.world) gm->setCurrentWorldIndex(*start.world - 1);
    if (scene == "logo") return LogoLayer::createScene();
    if (scene == "worlds") return NewSelectWorldLayer::createScene(false);
    if (scene == "levels") return NewSelectLevelLayer::createScene();
    if (scene == "skins") return SkinsLayer::createScene();
    if (scene == "editor") return EditorInterfaceLayer::createScene();
    if (scene == "endless") {
        // The blocks the editor saved chain too.
        editorblock::useWritableLevelDict();
        return PlayInterfaceLayer::createScene(false);
    }
    // Without a level, play opens on whatever world and level the manager already holds.
    if (!start.level.empty()) {
        auto choice = parseLevelArgument(start.level);
        if (!choice) {
            error = "--level wants a world and level such as \"W01 L02\" or 1-2, got '" + start.level + "'";
            return nullptr;
        }
        // createScene() below takes no arguments, so the choice has to be in the manager by then.
        gm->setCurrentWorldIndex(choice->worldIndex);
        gm->setCurrentLevelIndex(choice->levelIndex);
    }
    // A level reached from the command line plays its world's soundtrack, as from the grid.
    SoundManager::shared()->stopMenuTheme();
    SoundManager::shared()->playGameTheme();
    return NewPlayInterfaceLayer::createScene();
}
