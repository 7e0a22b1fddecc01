#pragma once
// Set-up shared by the sound and services tests: the hand-written data files as the resource
// root, a fresh writable folder and settings, the recording audio back end, new game-state,
// sound and services managers with the desktop clients, and the log lines written.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "platform/services/ServiceClients.h"
#include "services/LeaderboardManager.h"
#include "services/OtherManager.h"
#include "services/SoundManager.h"
#include "services/StatisticManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace servicestest {

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        savedRoot = fu->getResourceRoot();
        fu->setResourceRoot(std::string(KORVO_SOURCE_DIR) + "/assets");
        const char* base = std::getenv("KORVO_DATA_DIR");
        std::string tmpl = std::string(base ? base : "/tmp") + "/services-XXXXXX";
        dir = std::string(mkdtemp(tmpl.data())) + "/";
        fu->setWritablePath(dir);
        engine::UserDefault::getInstance()->reload();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        resetManagers();
        engine::setLogSink([this](engine::LogLevel, const std::string& l) { logLines.push_back(l); }, false);
    }
    void TearDown() override {
        engine::setLogSink({});
        resetManagers();
        engine::AudioEngine::getInstance()->end();
        engine::UserDefault::getInstance()->reload();
        auto* fu = engine::FileUtils::getInstance();
        fu->setWritablePath("");
        fu->setResourceRoot(savedRoot);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void resetManagers() {
        LeaderboardManager::resetSharedForTests();
        StatisticManager::resetSharedForTests();
        OtherManager::resetSharedForTests();
        GameManager::resetSharedForTests();
        SoundManager::resetSharedForTests();
        platform::ServiceClients::reset();
    }
    // Settings as a new launch reads them from disk.
    bool storedBool(const std::string& key, bool def) {
        engine::UserDefault::getInstance()->reload();
        return engine::UserDefault::getInstance()->getBoolForKey(key, def);
    }
    bool logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }

    std::string dir, savedRoot;
    engine::RecordingAudioBackend* audio = nullptr;
    std::vector<std::string> logLines;
};

} // namespace servicestest
