#pragma once
// A back end that plays nothing: used when no sound device can be opened, so the game
// runs silently instead of failing.
#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    int startEffect(const std::string&, bool, float) override { return -1; }
    void stopVoice(int) override {}
    void setVoiceVolume(int, float) override {}
    bool isVoicePlaying(int) const override { return false; }
    void pauseEffects() override {}
    void resumeEffects() override {}
    bool preloadEffect(const std::string&) override { return false; }
    bool startMusic(const std::string&, bool) override { return false; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
};

} // namespace engine
