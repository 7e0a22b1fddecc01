#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

AudioBackend& AudioEngine::getBackend() {
    if (!_backend) {
        auto sdl = std::make_unique<SdlMixerBackend>();
        if (sdl->open()) {
            _backend = std::move(sdl);
        } else {
            log(LogLevel::Warning, "audio: no sound device, the game runs silent");
            _backend = std::make_unique<NullAudioBackend>();
        }
    }
    return *_backend;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = std::move(backend);
    _voiceById.clear();
    _idByVoice.clear();
    _music = MusicState::Stopped;
    _musicFile.clear();
    _pausedAll = false;
    _musicPausedByAll = false;
}

void AudioEngine::end() {
    setBackend(nullptr);
}

float AudioEngine::clampVolume(float volume) {
    if (std::isnan(volume) || volume < 0.f) return 0.f;
    return volume > 1.f ? 1.f : volume;
}

int AudioEngine::voiceOf(int id) const {
    auto it = _voiceById.find(id);
    return it == _voiceById.end() ? -1 : it->second;
}

int AudioEngine::playEffect(const std::string& file, bool loop, float volume) {
    int voice = getBackend().startEffect(file, loop, clampVolume(volume));
    if (voice < 0) return INVALID_AUDIO_ID;
    // The voice now belongs to the new sound: the id of whatever it played before is dead.
    auto previous = _idByVoice.find(voice);
    if (previous != _idByVoice.end()) _voiceById.erase(previous->second);
    int id = _nextId++;
    _idByVoice[voice] = id;
    _voiceById[id] = voice;
    return id;
}

void AudioEngine::stopEffect(int id) {
    int voice = voiceOf(id);
    if (voice < 0) return;
    getBackend().stopVoice(voice);
    _voiceById.erase(id);
    _idByVoice.erase(voice);
}

void AudioEngine::stopAllEffects() {
    for (const auto& [id, voice] : _voiceById)
        getBackend().stopVoice(voice);
    _voiceById.clear();
    _idByVoice.clear();
}

void AudioEngine::setEffectVolume(int id, float volume) {
    int voice = voiceOf(id);
    if (voice >= 0) getBackend().setVoiceVolume(voice, clampVolume(volume));
}

bool AudioEngine::isEffectPlaying(int id) const {
    int voice = voiceOf(id);
    return voice >= 0 && _backend && _backend->isVoicePlaying(voice);
}

bool AudioEngine::preloadEffect(const std::string& file) {
    return getBackend().preloadEffect(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    _musicPausedByAll = false;
    if (getBackend().startMusic(file, loop)) {
        _music = MusicState::Playing;
        _musicFile = file;
    } else {
        _music = MusicState::Stopped;
        _musicFile.clear();
    }
}

void AudioEngine::stopBackgroundMusic() {
    if (_music == MusicState::Stopped) return;
    getBackend().stopMusic();
    _music = MusicState::Stopped;
    _musicPausedByAll = false;
}

void AudioEngine::pauseBackgroundMusic() {
    if (_music != MusicState::Playing) return;
    getBackend().pauseMusic();
    _music = MusicState::Paused;
    _musicPausedByAll = false;
}

void AudioEngine::resumeBackgroundMusic() {
    if (_music != MusicState::Paused) return;
    getBackend().resumeMusic();
    _music = MusicState::Playing;
    _musicPausedByAll = false;
}

void AudioEngine::pauseAll() {
    if (_pausedAll) return;
    _pausedAll = true;
    getBackend().pauseEffects();
    if (_music == MusicState::Playing) {
        getBackend().pauseMusic();
        _music = MusicState::Paused;
        _musicPausedByAll = true;
    }
}

void AudioEngine::resumeAll() {
    if (!_pausedAll) return;
    _pausedAll = false;
    getBackend().resumeEffects();
    if (_musicPausedByAll && _music == MusicState::Paused) {
        getBackend().resumeMusic();
        _music = MusicState::Playing;
    }
    _musicPausedByAll = false;
}

} // namespace engine
