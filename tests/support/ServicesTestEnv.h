#pragma once
// The sound and services tests' sandbox: the hand-written data files as the resource root,
// the recording audio back end, new game-state, sound and services managers with the desktop
// clients, and the log lines written.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "platform/services/DesktopServiceClients.h"
#include "services/LeaderboardManager.h"
#include "services/OtherManager.h"
#include "services/ServiceClients.h"
#include "services/SoundManager.h"
#include "services/StatisticManager.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace servicestest {

class ServicesTest : public korvo::test::Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(KORVO_SOURCE_DIR) + "/assets");
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        resetShared();
        recordLog();
    }
    void TearDown() override {
        Sandbox::TearDown();
        engine::AudioEngine::getInstance()->end();
    }
    void resetShared() override {
        LeaderboardManager::resetSharedForTests();
        StatisticManager::resetSharedForTests();
        OtherManager::resetSharedForTests();
        GameManager::resetSharedForTests();
        SoundManager::resetSharedForTests();
        ServiceClients::reset();
        platform::useDesktopServiceClients();
    }
    // Settings as a new launch reads them from disk.
    bool storedBool(const std::string& key, bool def) {
        reloadSettings();
        return engine::UserDefault::getInstance()->getBoolForKey(key, def);
    }

    engine::RecordingAudioBackend* audio = nullptr;
};

} // namespace servicestest
