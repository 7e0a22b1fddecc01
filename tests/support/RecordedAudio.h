#pragma once
// Installs the recording audio back end and a fresh sound manager for one test, so a test can
// ask which effect files the game started and what it did with them. Declare it after the
// play fixture's set-up has run (a member of the test fixture is fine).
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "services/SoundManager.h"

#include <memory>
#include <string>

namespace playtest {

class RecordedAudio {
  public:
    using Op = engine::RecordingAudioBackend::Op;

    RecordedAudio() {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        rec = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        SoundManager::resetSharedForTests();
        rec->clearCalls(); // the menu soundtrack the new manager starts is not under test
    }
    ~RecordedAudio() {
        SoundManager::resetSharedForTests();
        engine::AudioEngine::getInstance()->end();
    }
    RecordedAudio(const RecordedAudio&) = delete;
    RecordedAudio& operator=(const RecordedAudio&) = delete;

    // How many times `file` was started as an effect since the last clear().
    int started(const std::string& file) const {
        int n = 0;
        for (const auto& c : rec->callsOf(Op::StartEffect))
            n += c.file == file ? 1 : 0;
        return n;
    }
    void clear() { rec->clearCalls(); }

    engine::RecordingAudioBackend* rec = nullptr;
};

// Effect files of the sound manager's operations that the play code uses.
inline constexpr const char* kGroundSound = "res/sounds/new/box_landing.mp3";
inline constexpr const char* kWallSound = "res/sounds/new2/box_hit.mp3";
inline constexpr const char* kButtonSound = "res/sounds/miniButton.wav";
inline constexpr const char* kDeathSound = "res/sounds/new/death.mp3";
inline constexpr const char* kDeadWaterSound = "res/sounds/new2/death_water.mp3";
inline constexpr const char* kDeadElectroSound = "res/sounds/Sputter.wav";

} // namespace playtest
