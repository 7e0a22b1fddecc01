#pragma once
// A back end for tests: plays nothing and records every request, so a test can assert which
// files were asked for, with which loop flag and volume, and what was stopped or paused.
// Voices behave like mixer channels: a once-sound keeps its voice until the test calls
// finishVoice(), a stopped voice is free again and the lowest free voice is used next.
#include "engine/audio/AudioBackend.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class RecordingAudioBackend : public AudioBackend {
  public:
    enum class Op {
        StartEffect,
        StopVoice,
        SetVolume,
        PauseEffects,
        ResumeEffects,
        Preload,
        StartMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume
    };
    struct Call {
        Op op;
        std::string file; // StartEffect, Preload, StartMusic
        bool loop = false;
        float volume = 0; // StartEffect, SetVolume, SetMusicVolume
        int voice = -1;   // StartEffect (the voice given), StopVoice, SetVolume
    };
    struct Voice {
        std::string file;
        bool loop = false;
        float volume = 0;
        bool paused = false;
    };

    // Files in `unreadable` fail to start, as a missing or broken file would.
    std::set<std::string> unreadable;

    const std::vector<Call>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // Calls of one kind, in order.
    std::vector<Call> callsOf(Op op) const;
    // The sounds on their voices now.
    const std::unordered_map<int, Voice>& voices() const { return _voices; }
    // A once-sound reaching its end: the voice becomes free.
    void finishVoice(int voice) { _voices.erase(voice); }

    const std::string& musicFile() const { return _musicFile; }
    bool isMusicPlaying() const { return _musicOn && !_musicPaused; }
    bool isMusicPaused() const { return _musicOn && _musicPaused; }
    float musicVolume() const { return _musicVolume; }
    // Every music file opened; like the real back end, stopping keeps it loaded.
    const std::set<std::string>& loadedMusic() const { return _loadedMusic; }

    int startEffect(const std::string& file, bool loop, float volume) override;
    void stopVoice(int voice) override;
    void setVoiceVolume(int voice, float volume) override;
    bool isVoicePlaying(int voice) const override { return _voices.count(voice) != 0; }
    void pauseEffects() override;
    void resumeEffects() override;
    bool preloadEffect(const std::string& file) override;
    bool startMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

  private:
    void record(Op op, const std::string& file = "", bool loop = false, float volume = 0, int voice = -1) {
        _calls.push_back(Call{op, file, loop, volume, voice});
    }
    std::vector<Call> _calls;
    std::unordered_map<int, Voice> _voices;
    std::string _musicFile;
    bool _musicOn = false, _musicPaused = false;
    float _musicVolume = 1;
    std::set<std::string> _loadedMusic;
};

} // namespace engine
