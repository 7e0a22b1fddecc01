#pragma once
// What the audio engine needs from a sound system. A back end plays effects on numbered
// voices (its own channel numbers, which it may reuse once a sound has ended) and has one
// music channel. The engine maps voices to the ids the game sees.
#include <string>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts `file` (a name for engine::FileUtils) once or looping at `volume` (0..1, already
    // clamped). Returns the voice (>= 0) that plays it, or -1 when nothing started.
    virtual int startEffect(const std::string& file, bool loop, float volume) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void setVoiceVolume(int voice, float volume) = 0; // 0..1
    // True while the voice still plays (or is paused) the last sound started on it.
    virtual bool isVoicePlaying(int voice) const = 0;
    virtual void pauseEffects() = 0;
    virtual void resumeEffects() = 0;
    // Decodes and caches `file` without playing it; false when it cannot be read.
    virtual bool preloadEffect(const std::string& file) = 0;

    // Replaces whatever the music channel played. False when nothing started.
    virtual bool startMusic(const std::string& file, bool loop) = 0;
    // Stops the music; its data stays loaded for the next start.
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Volume of the music channel, 0..1 (already clamped); it stays for the tracks that follow.
    virtual void setMusicVolume(float volume) = 0;
};

} // namespace engine
