#pragma once
// The game-state tests' sandbox: the hand-written data files as the resource root, a new
// game-state object for every test, and a record of log lines and "refreshColor" events.
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "platform/services/DesktopServiceClients.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gametest {

inline std::string sourceAssets() {
    return std::string(KORVO_SOURCE_DIR) + "/assets";
}

class GameTest : public korvo::test::Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        platform::useDesktopServiceClients();
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(sourceAssets());
        fu->setSearchPaths({""});
        recordLog();
        refreshListener = engine::Director::getInstance()->getEventDispatcher().addCustomEventListener(
            "refreshColor", [this](engine::EventCustom*) { ++refreshCount; });
        // Held here too: a test that resets the engine drains the pool the listener was made in.
        refreshListener->retain();
    }
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(refreshListener);
        refreshListener->release();
        Sandbox::TearDown();
    }
    void resetShared() override { GameManager::resetSharedForTests(); }

    // A resource root holding copies of the real data files, for tests that change or remove
    // one of them.
    std::string copyOfAssets() {
        std::string root = makeTempDir("res");
        std::filesystem::copy(sourceAssets() + "/res", root + "res",
                              std::filesystem::copy_options::recursive);
        engine::FileUtils::getInstance()->setResourceRoot(root);
        return root;
    }
    // Forgets the game state and the settings as a new launch would, keeping the files.
    GameManager* relaunch() {
        GameManager::resetSharedForTests();
        reloadSettings();
        return GameManager::shared();
    }

    static engine::ValueMap readPlist(const std::string& path) {
        engine::plist::ParseResult r = engine::plist::parseFile(path);
        return r.ok ? r.root.asValueMap() : engine::ValueMap();
    }

    std::string savePath() const { return dir + "KorvoLevelsSave.plist"; }
    std::string skinsPath() const { return dir + "skyLadder_skins.plist"; }

    int refreshCount = 0;

  private:
    engine::EventListenerCustom* refreshListener = nullptr;
};

// A levels array in the save's format.
inline engine::Value levelEntry(const std::string& name, const std::string& status, int value) {
    engine::ValueMap m;
    m.insert("name", engine::Value(name));
    m.insert("status", engine::Value(status));
    m.insert("value", engine::Value(value));
    return engine::Value(std::move(m));
}

} // namespace gametest
