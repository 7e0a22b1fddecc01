#pragma once
// Set-up shared by the sound and services tests: a fresh writable folder and settings, the
// recording audio back end, new sound and services managers, and the log lines written.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "services/SoundManager.h"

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
        const char* base = std::getenv("KORVO_DATA_DIR");
        std::string tmpl = std::string(base ? base : "/tmp") + "/services-XXXXXX";
        dir = std::string(mkdtemp(tmpl.data())) + "/";
        fu->setWritablePath(dir);
        engine::UserDefault::getInstance()->reload();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        SoundManager::resetSharedForTests();
        engine::setLogSink([this](engine::LogLevel, const std::string& l) { logLines.push_back(l); }, false);
    }
    void TearDown() override {
        engine::setLogSink({});
        SoundManager::resetSharedForTests();
        engine::AudioEngine::getInstance()->end();
        engine::UserDefault::getInstance()->reload();
        auto* fu = engine::FileUtils::getInstance();
        fu->setWritablePath("");
        fu->setResourceRoot(savedRoot);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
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
