#pragma once
// Effects and music through SDL2_mixer (WAV and MP3), loaded when the device opens. Decoded effects and
// opened music files are cached for the life of the back end; a file that cannot be read is logged once and
// remembered as unreadable.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {
namespace mixer {
struct Api;
}

class SdlMixerBackend : public AudioBackend {
  public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the audio device (44.1 kHz stereo); false, with a log line, when it cannot or
    // the mixer library is missing.
    bool open();
    bool isOpen() const { return _open; }
    // Halts every sound and the music and pauses the device (for a process about to exit).
    void silence();

    int startEffect(const std::string& file, bool loop, float volume) override;
    void stopVoice(int voice) override;
    void setVoiceVolume(int voice, float volume) override;
    bool isVoicePlaying(int voice) const override;
    void pauseEffects() override;
    void resumeEffects() override;
    bool preloadEffect(const std::string& file) override;

    bool startMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

  private:
    Mix_Chunk* chunkFor(const std::string& file);
    Mix_Music* musicFor(const std::string& file);
    int freeChannel();

    const mixer::Api* _mix = nullptr; // set once open() found the library
    bool _open = false;
    bool _initedSubsystem = false;
    int _channels = 0;
    std::unordered_map<std::string, Mix_Chunk*> _chunks; // null: unreadable
    std::unordered_map<std::string, Mix_Music*> _music;  // null: unreadable
};

} // namespace engine
