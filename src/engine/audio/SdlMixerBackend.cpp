#include "engine/audio/SdlMixerBackend.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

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

} // namespace

SdlMixerBackend::~SdlMixerBackend() {
    // After SDL_Quit (the engine outlived the host at exit) the device is gone already and the
    // process is ending: touching the mixer then is unsafe, so leave the memory to the system.
    if (!_open || !SDL_WasInit(SDL_INIT_AUDIO)) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, music] : _music)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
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
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logf(LogLevel::Warning, "audio: no MP3 decoder, MP3 files stay silent: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf(LogLevel::Warning, "audio: cannot open the sound device: %s", Mix_GetError());
        Mix_Quit();
        if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initedSubsystem = false;
        return false;
    }
    _channels = Mix_AllocateChannels(kInitialChannels);
    _open = true;
    return true;
}

void SdlMixerBackend::silence() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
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
        _chunks, file, [](const char* path) { return Mix_LoadWAV(path); }, "sound");
}

Mix_Music* SdlMixerBackend::musicFor(const std::string& file) {
    return cachedLoad(
        _music, file, [](const char* path) { return Mix_LoadMUS(path); }, "music");
}

int SdlMixerBackend::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0 || _channels >= kMaxChannels) return channel;
    // Every channel is busy (many loops at once): grow instead of dropping the sound.
    int before = _channels;
    _channels = Mix_AllocateChannels(std::min(kMaxChannels, _channels * 2));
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
    Mix_Volume(channel, toMixVolume(volume));
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixerBackend::stopVoice(int voice) {
    if (_open && voice >= 0 && voice < _channels) Mix_HaltChannel(voice);
}

void SdlMixerBackend::setVoiceVolume(int voice, float volume) {
    if (_open && voice >= 0 && voice < _channels) Mix_Volume(voice, toMixVolume(volume));
}

bool SdlMixerBackend::isVoicePlaying(int voice) const {
    return _open && voice >= 0 && voice < _channels && Mix_Playing(voice) != 0;
}

void SdlMixerBackend::pauseEffects() {
    if (_open) Mix_Pause(-1);
}

void SdlMixerBackend::resumeEffects() {
    if (_open) Mix_Resume(-1);
}

bool SdlMixerBackend::preloadEffect(const std::string& file) {
    return _open && chunkFor(file) != nullptr;
}

bool SdlMixerBackend::startMusic(const std::string& file, bool loop) {
    if (!_open) return false;
    Mix_HaltMusic();
    Mix_Music* music = musicFor(file);
    if (!music) return false;
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logf(LogLevel::Warning, "audio: cannot play music %s: %s", file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic() {
    if (_open) Mix_HaltMusic();
}

void SdlMixerBackend::pauseMusic() {
    if (_open) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
    if (_open) Mix_ResumeMusic();
}

void SdlMixerBackend::setMusicVolume(float volume) {
    if (_open) Mix_VolumeMusic(int(std::lround(volume * MIX_MAX_VOLUME)));
}

} // namespace engine
