/*
 * Gives each sound an id and forwards requests to a back end, with two maps linking ids and voices
 * in both directions. Calls that need sound go through getBackend(), which opens the SDL_mixer
 * device on demand and falls back to a silent back end. When the device is opened in the
 * background, a recording back end stands in; the worker hands over its result through
 * _openingDone, and the next getBackend() call moves loops and music across. The music state and
 * pause flags live here, so they can be carried over to the new device.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <cmath>

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

// The worker writes to this object through a raw pointer, so it has to finish before the members
// are destroyed.
AudioEngine::~AudioEngine() {
    joinOpening();
}

AudioBackend& AudioEngine::getBackend() {
    if (_openingDone.load(std::memory_order_acquire)) adoptOpenedDevice();
    if (!_backend) {
        auto sdl = std::make_unique<SdlMixerBackend>();
        if (sdl->open()) {
            _backend = std::move(sdl);
        } else {
            log(LogLevel::Warning, "audio: no sound device, the game runs silent");
            _backend = std::make_unique<NullAudioBackend>();
        }
        // 1 is the default and need not be sent; another volume chosen earlier has to be applied
        // to the new back end.
        if (_musicVolume != 1) _backend->setMusicVolume(_musicVolume);
    }
    return *_backend;
}

// Voice numbers mean nothing to another back end, so both maps go. _nextId and _musicVolume are
// kept. Null is accepted: the next getBackend() then opens a device.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = std::move(backend);
    _voiceById.clear();
    _idByVoice.clear();
    _music = MusicState::Stopped;
    _musicFile.clear();
    _pausedAll = false;
    _effectsPaused = false;
    _musicPausedByAll = false;
    if (_backend && _musicVolume != 1) _backend->setMusicVolume(_musicVolume);
}

// The join comes first because the worker could otherwise still set _opened and _openingDone after
// they are cleared here, and a later getBackend() would adopt that device.
void AudioEngine::end() {
    joinOpening();
    _openingDone = false;
    _opened.reset();
    setBackend(nullptr);
}

void AudioEngine::openDeviceInBackground() {
    // Does nothing while an opening is under way or when the SDL_mixer back end is already
    // installed.
    if (_opening || dynamic_cast<SdlMixerBackend*>(_backend.get())) return;
    // Meanwhile a recording stand-in keeps track of what should be playing.
    setBackend(std::make_unique<RecordingAudioBackend>());
    // Cleared before the thread exists; afterwards it could wipe out the signal of a worker that
    // finished quickly.
    _openingDone = false;
    // An SDL thread, so that SDL's per-thread data (its error text) goes with it.
    _opening = SDL_CreateThread(
        [](void* self) {
            auto* engine = static_cast<AudioEngine*>(self);
            auto sdl = std::make_unique<SdlMixerBackend>();
            engine->_openedOk = sdl->open();
            engine->_opened = std::move(sdl);
            // Has to be the last write: the release makes the two results above visible to the
            // thread that sees the flag set.
            engine->_openingDone.store(true, std::memory_order_release);
            return 0;
        },
        "audio-open", this);
    if (!_opening) {
        logf(LogLevel::Warning, "audio: cannot start a thread to open the sound device: %s", SDL_GetError());
        setBackend(nullptr); // the next sound opens it on the spot
    }
}

// Does nothing without a worker. Clearing the handle makes a second call harmless and lets
// openDeviceInBackground() run again.
void AudioEngine::joinOpening() {
    if (!_opening) return;
    SDL_WaitThread(_opening, nullptr);
    _opening = nullptr;
}

void AudioEngine::adoptOpenedDevice() {
    joinOpening();
    _openingDone = false;
    auto* standIn = dynamic_cast<RecordingAudioBackend*>(_backend.get());
    std::unique_ptr<AudioBackend> device;
    if (_openedOk) {
        device = std::move(_opened);
    } else {
        _opened.reset();
        log(LogLevel::Warning, "audio: no sound device, the game runs silent");
        device = std::make_unique<NullAudioBackend>();
    }
    // What the stand-in would be playing now moves over: loops keep their ids, the music
    // starts (and stays paused when it was).
    std::unordered_map<int, int> voiceById;
    std::unordered_map<int, int> idByVoice;
    if (standIn) {
        for (const auto& [id, voice] : _voiceById) {
            auto it = standIn->voices().find(voice);
            // One-shot sounds are dropped here, and their ids with them.
            if (it == standIn->voices().end() || !it->second.loop) continue;
            const int now = device->startEffect(it->second.file, true, it->second.volume);
            if (now < 0) continue;
            voiceById[id] = now;
            idByVoice[now] = id;
        }
        if (_music != MusicState::Stopped && device->startMusic(_musicFile, _musicLoop)) {
            // The back-end interface cannot start music paused, so it is started and then paused.
            if (_music == MusicState::Paused) device->pauseMusic();
        } else if (_music != MusicState::Stopped) {
            _music = MusicState::Stopped;
            _musicFile.clear();
        }
        // Comes after the loops are started, so that the pause covers them too.
        if (_effectsPaused) device->pauseEffects();
    }
    if (_musicVolume != 1) device->setMusicVolume(_musicVolume);
    _backend = std::move(device);
    _voiceById = std::move(voiceById);
    _idByVoice = std::move(idByVoice);
}

bool AudioEngine::abandonDeviceForExit() {
    joinOpening();
    // Takes over a device the worker has just opened, so that it is left open like one already in
    // use.
    if (_openingDone) adoptOpenedDevice();
    auto* sdl = dynamic_cast<SdlMixerBackend*>(_backend.get());
    if (!sdl || !sdl->isOpen()) return false;
    sdl->silence();
    // Deliberately never destroyed (its destructor would close the device and wait), but
    // kept where a leak checker sees it is still meant.
    static AudioBackend* abandoned = nullptr;
    abandoned = _backend.release();
    static_cast<void>(abandoned);
    // A silent back end rather than null, because with null the next sound would open a device
    // again.
    setBackend(std::make_unique<NullAudioBackend>());
    return true;
}

// NaN needs its own test: it compares false with everything and would otherwise be returned
// unchanged. -0.5 becomes 0 and 1.7 becomes 1.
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
    // If id 4 played on voice 0 and a new sound reuses that voice as id 5, id 4 has just been
    // erased and can no longer reach the new sound.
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

// Reads _backend directly, so asking never opens or adopts a device. An id can outlast its sound
// in the map, hence the question to the back end.
bool AudioEngine::isEffectPlaying(int id) const {
    int voice = voiceOf(id);
    return voice >= 0 && _backend && _backend->isVoicePlaying(voice);
}

bool AudioEngine::preloadEffect(const std::string& file) {
    return getBackend().preloadEffect(file);
}

// A failed start also ends the old track, so the state becomes Stopped. The pause flag is dropped
// because it belonged to the music before.
void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    _musicPausedByAll = false;
    _musicLoop = loop;
    if (getBackend().startMusic(file, loop)) {
        _music = MusicState::Playing;
        _musicFile = file;
    } else {
        _music = MusicState::Stopped;
        _musicFile.clear();
    }
}

// _musicFile is kept, so getBackgroundMusicFile() still names the stopped track.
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

void AudioEngine::setMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    getBackend().setMusicVolume(_musicVolume);
}

void AudioEngine::pauseAllEffects() {
    if (_effectsPaused) return;
    _effectsPaused = true;
    getBackend().pauseEffects();
}

void AudioEngine::resumeAllEffects() {
    if (!_effectsPaused) return;
    _effectsPaused = false;
    getBackend().resumeEffects();
}

void AudioEngine::pauseAll() {
    if (_pausedAll) return;
    _pausedAll = true;
    pauseAllEffects();
    if (_music == MusicState::Playing) {
        getBackend().pauseMusic();
        _music = MusicState::Paused;
        // Set only when this call paused the music; music that was already paused does not get the
        // flag, and resumeAll() leaves it paused.
        _musicPausedByAll = true;
    }
}

void AudioEngine::resumeAll() {
    if (!_pausedAll) return;
    _pausedAll = false;
    resumeAllEffects();
    if (_musicPausedByAll && _music == MusicState::Paused) {
        getBackend().resumeMusic();
        _music = MusicState::Playing;
    }
    _musicPausedByAll = false;
}

} // namespace engine
