#pragma once
// Shared set-up of the game-state tests: the hand-written data files as the resource root, a
// fresh writable folder, freshly read settings and a new game-state object for every test,
// and a record of log lines and "refreshColor" events.
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gametest {

inline std::string sourceAssets() {
    return std::string(KORVO_SOURCE_DIR) + "/assets";
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        savedRoot = fu->getResourceRoot();
        savedPaths = fu->getSearchPaths();
        fu->setResourceRoot(sourceAssets());
        fu->setSearchPaths({""});
        dir = makeTempDir("game");
        fu->setWritablePath(dir);
        engine::UserDefault::getInstance()->reload();
        GameManager::resetSharedForTests();
        engine::setLogSink([this](engine::LogLevel, const std::string& l) { logText += l + "\n"; }, false);
        refreshListener = engine::Director::getInstance()->getEventDispatcher().addCustomEventListener(
            "refreshColor", [this](engine::EventCustom*) { ++refreshCount; });
    }
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(refreshListener);
        engine::setLogSink({});
        GameManager::resetSharedForTests();
        engine::UserDefault::getInstance()->reload();
        auto* fu = engine::FileUtils::getInstance();
        fu->setWritablePath("");
        fu->setResourceRoot(savedRoot);
        fu->setSearchPaths(savedPaths);
        std::error_code ec;
        for (const std::string& d : tempDirs)
            std::filesystem::remove_all(d, ec);
    }

    std::string makeTempDir(const char* what) {
        const char* base = std::getenv("KORVO_DATA_DIR");
        std::string tmpl = std::string(base ? base : "/tmp") + "/" + what + "-XXXXXX";
        std::string made = std::string(mkdtemp(tmpl.data())) + "/";
        tempDirs.push_back(made);
        return made;
    }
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
        engine::UserDefault::getInstance()->reload();
        return GameManager::shared();
    }

    static engine::ValueMap readPlist(const std::string& path) {
        engine::plist::ParseResult r = engine::plist::parseFile(path);
        return r.ok ? r.root.asValueMap() : engine::ValueMap();
    }
    static void writeRaw(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string readRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string savePath() const { return dir + "KorvoLevelsSave.plist"; }
    std::string skinsPath() const { return dir + "skyLadder_skins.plist"; }

    std::string dir;
    std::string logText;
    int refreshCount = 0;

  private:
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    std::vector<std::string> tempDirs;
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
