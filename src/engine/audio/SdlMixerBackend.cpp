#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int toMixVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

// The full path of an asset, or "" with a log line.
std::string resolve(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) logf(LogLevel::Warning, "audio: sound file not found: %s", file.c_str());
    return path;
}

// Whether the default output device can be opened. A machine without one would otherwise
// load the mixer and its two dozen codec and sound-server libraries (megabytes resident) only
// to be told so; a driver that lists devices is trusted without opening one twice.
bool aDeviceOpens() {
    if (SDL_GetNumAudioDevices(0) != 0) return true; // some, or the driver cannot tell
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (probe == 0) return false;
    SDL_CloseAudioDevice(probe);
    return true;
}

} // namespace

SdlMixerBackend::~SdlMixerBackend() {
    // After SDL_Quit (the engine outlived the host at exit) the device is gone already and the
    // process is ending: touching the mixer then is unsafe, so leave the memory to the system.
    if (!_open || !SDL_WasInit(SDL_INIT_AUDIO)) return;
    _mix->haltChannel(-1);
    _mix->haltMusic();
    for (auto& [name, chunk] : _chunks)
        if (chunk) _mix->freeChunk(chunk);
    for (auto& [name, music] : _music)
        if (music) _mix->freeMusic(music);
    _mix->closeAudio();
    _mix->quit();
    if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::open() {
    if (_open) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logf(LogLevel::Warning, "audio: cannot start SDL audio: %s", SDL_GetError());
            return false;
        }
        _initedSubsystem = true;
    }
    if (!aDeviceOpens()) {
        logf(LogLevel::Warning, "audio: cannot open the sound device: %s", SDL_GetError());
        if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initedSubsystem = false;
        return false;
    }
    std::string why;
    _mix = mixer::api(&why);
    if (!_mix) {
        logf(LogLevel::Warning, "audio: cannot load the sound library (%s)", why.c_str());
        if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initedSubsystem = false;
        return false;
    }
    if ((_mix->init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logf(LogLevel::Warning, "audio: no MP3 decoder, MP3 files stay silent: %s", Mix_GetError());
    if (_mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf(LogLevel::Warning, "audio: cannot open the sound device: %s", Mix_GetError());
        _mix->quit();
        if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initedSubsystem = false;
        return false;
    }
    _channels = _mix->allocateChannels(kInitialChannels);
    _open = true;
    return true;
}

void SdlMixerBackend::silence() {
    if (!_open) return;
    _mix->haltChannel(-1);
    _mix->haltMusic();
}

namespace {

// Looks `file` up in `cache`, loading it on first use; a failure is logged once and cached
// as null so a missing sound does not fill the log on every play.
template <class T, class Load>
T* cachedLoad(std::unordered_map<std::string, T*>& cache, const std::string& file, Load load,
              const char* what) {
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    T* loaded = nullptr;
    std::string path = resolve(file);
    if (!path.empty()) {
        loaded = load(path.c_str());
        if (!loaded)
            logf(LogLevel::Warning, "audio: cannot read %s %s: %s", what, path.c_str(), Mix_GetError());
    }
    cache.emplace(file, loaded);
    return loaded;
}

} // namespace

Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& file) {
    return cachedLoad(
        _chunks, file, [this](const char* path) { return _mix->loadWav(path); }, "sound");
}

Mix_Music* SdlMixerBackend::musicFor(const std::string& file) {
    return cachedLoad(
        _music, file, [this](const char* path) { return _mix->loadMusic(path); }, "music");
}

int SdlMixerBackend::freeChannel() {
    int channel = _mix->groupAvailable(-1);
    if (channel >= 0 || _channels >= kMaxChannels) return channel;
    // Every channel is busy (many loops at once): grow instead of dropping the sound.
    int before = _channels;
    _channels = _mix->allocateChannels(std::min(kMaxChannels, _channels * 2));
    return _channels > before ? before : -1;
}

int SdlMixerBackend::startEffect(const std::string& file, bool loop, float volume) {
    if (!_open) return -1;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return -1;
    int channel = freeChannel();
    if (channel < 0) {
        logf(LogLevel::Warning, "audio: all %d channels busy, %s not played", _channels, file.c_str());
        return -1;
    }
    // Volume first, so the sound never starts at the previous sound's level.
    _mix->volume(channel, toMixVolume(volume));
    return _mix->playChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixerBackend::stopVoice(int voice) {
    if (_open && voice >= 0 && voice < _channels) _mix->haltChannel(voice);
}

void SdlMixerBackend::setVoiceVolume(int voice, float volume) {
    if (_open && voice >= 0 && voice < _channels) _mix->volume(voice, toMixVolume(volume));
}

bool SdlMixerBackend::isVoicePlaying(int voice) const {
    return _open && voice >= 0 && voice < _channels && _mix->playing(voice) != 0;
}

void SdlMixerBackend::pauseEffects() {
    if (_open) _mix->pause(-1);
}

void SdlMixerBackend::resumeEffects() {
    if (_open) _mix->resume(-1);
}

bool SdlMixerBackend::preloadEffect(const std::string& file) {
    return _open && chunkFor(file) != nullptr;
}

bool SdlMixerBackend::startMusic(const std::string& file, bool loop) {
    if (!_open) return false;
    _mix->haltMusic();
    Mix_Music* music = musicFor(file);
    if (!music) return false;
    if (_mix->playMusic(music, loop ? -1 : 1) != 0) {
        logf(LogLevel::Warning, "audio: cannot play music %s: %s", file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic() {
    if (_open) _mix->haltMusic();
}

void SdlMixerBackend::pauseMusic() {
    if (_open) _mix->pauseMusic();
}

void SdlMixerBackend::resumeMusic() {
    if (_open) _mix->resumeMusic();
}

void SdlMixerBackend::setMusicVolume(float volume) {
    if (_open) _mix->volumeMusic(int(std::lround(volume * MIX_MAX_VOLUME)));
}

} // namespace engine
