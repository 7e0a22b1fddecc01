#pragma once
// The game's sound: effects with ids and one background-music channel.
//
// Ids are positive and never reused during a run, so stopping or changing an id whose sound
// has ended (and whose back-end voice now plays something else) does nothing. -1 is "no
// sound" and is ignored everywhere. Main thread only.
#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Thread;

namespace engine {

class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;

    // The engine, made on first use with the SDL_mixer back end (silent when no device opens).
    static AudioEngine* getInstance();
    // Replaces the back end (tests install a RecordingAudioBackend). Sounds of the old back
    // end are forgotten; ids keep counting.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend();
    // Closes the back end; the next call that needs sound opens it again.
    void end();

    // Opens the sound device on a worker thread, so start-up never waits for it (probing a
    // machine without a sound card takes a tenth of a second). Until it is open, sounds are
    // kept track of and nothing is heard; once it is, the loops and the music that should be
    // playing then start on it (short sounds asked for meanwhile are not caught up). Without
    // a device the game runs silent.
    void openDeviceInBackground();
    // True while the worker is still opening the device.
    bool isOpeningDevice() const { return _opening != nullptr; }
    // For a process about to exit: stops every sound at once and leaves the device to the
    // system instead of closing it, which waits for the device's thread (tens of
    // milliseconds). Afterwards the engine is silent; SDL's audio must not be shut down.
    // Returns whether a device was left open that way.
    bool abandonDeviceForExit();

    // Plays `file` once or looping; volume 0..1 (above 1 counts as 1, below 0 as 0, default
    // 1). Returns the id, or -1 when nothing started (missing or unreadable file, no voice).
    int playEffect(const std::string& file, bool loop = false, float volume = 1.0f);
    void stopEffect(int id);
    void stopAllEffects();
    void setEffectVolume(int id, float volume); // 0..1, clamped
    bool isEffectPlaying(int id) const;
    // Decodes `file` ahead of its first use; false when it cannot be read.
    bool preloadEffect(const std::string& file);

    // Starts `file` on the music channel (looping by default), replacing what played.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // Stops the music and keeps its data loaded.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic(); // only music paused by pauseBackgroundMusic
    bool isBackgroundMusicPlaying() const { return _music == MusicState::Playing; }
    const std::string& getBackgroundMusicFile() const { return _musicFile; }

    // The music channel's volume, 0..1 (clamped, default 1). It holds for every track that
    // follows and for a sound device opened later.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return _musicVolume; }

    // Pauses every effect and leaves the music alone; resumeAllEffects brings them back.
    // Calling either twice is the same as once.
    void pauseAllEffects();
    void resumeAllEffects();
    // Pauses every effect and the music; resumeAll brings back exactly what pauseAll paused.
    // Calling either twice is the same as once.
    void pauseAll();
    void resumeAll();
    bool isPausedAll() const { return _pausedAll; }

    static float clampVolume(float volume);

  private:
    AudioEngine() = default;
    ~AudioEngine();
    void adoptOpenedDevice();
    void joinOpening();
    enum class MusicState { Stopped, Playing, Paused };
    int voiceOf(int id) const;

    std::unique_ptr<AudioBackend> _backend;
    std::unordered_map<int, int> _voiceById; // id -> voice
    std::unordered_map<int, int> _idByVoice; // voice -> the id of the last sound started on it
    int _nextId = 1;
    MusicState _music = MusicState::Stopped;
    std::string _musicFile;
    bool _pausedAll = false;
    bool _effectsPaused = false;
    float _musicVolume = 1;
    bool _musicPausedByAll = false;
    bool _musicLoop = true;

    SDL_Thread* _opening = nullptr;
    std::atomic<bool> _openingDone{false};
    std::unique_ptr<AudioBackend> _opened; // handed over by the worker
    bool _openedOk = false;
};

} // namespace engine
