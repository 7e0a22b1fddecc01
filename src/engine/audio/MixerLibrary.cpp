#include "engine/audio/MixerLibrary.h"

#include <atomic>

#ifdef KORVO_MIXER_LIBRARY
#include <dlfcn.h>
#endif

namespace engine::mixer {
namespace {

std::atomic<bool> gLoaded{false};

#ifdef KORVO_MIXER_LIBRARY
template <class F> void find(void* library, const char* file, const char* name, F& slot, std::string& why) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (!slot && why.empty()) why = std::string(file) + " has no " + name;
}
#endif

struct Bound {
    std::optional<Api> api;
    std::string why;
};

} // namespace

std::optional<Api> bind(const char* file, std::string& why) {
#ifdef KORVO_MIXER_LIBRARY
    // Never closed: a device left open at exit still plays through it.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : std::string("cannot load ") + file;
        return std::nullopt;
    }
    if (std::string(file) == KORVO_MIXER_LIBRARY) gLoaded = true;
    Api a{};
    why.clear();
    find(library, file, "Mix_Init", a.init, why);
    find(library, file, "Mix_Quit", a.quit, why);
    find(library, file, "Mix_OpenAudio", a.openAudio, why);
    find(library, file, "Mix_CloseAudio", a.closeAudio, why);
    find(library, file, "Mix_AllocateChannels", a.allocateChannels, why);
    find(library, file, "Mix_GroupAvailable", a.groupAvailable, why);
    find(library, file, "Mix_LoadWAV", a.loadWav, why);
    find(library, file, "Mix_LoadMUS", a.loadMusic, why);
    find(library, file, "Mix_FreeChunk", a.freeChunk, why);
    find(library, file, "Mix_FreeMusic", a.freeMusic, why);
    find(library, file, "Mix_PlayChannel", a.playChannel, why);
    find(library, file, "Mix_HaltChannel", a.haltChannel, why);
    find(library, file, "Mix_Volume", a.volume, why);
    find(library, file, "Mix_Playing", a.playing, why);
    find(library, file, "Mix_Pause", a.pause, why);
    find(library, file, "Mix_Resume", a.resume, why);
    find(library, file, "Mix_PlayMusic", a.playMusic, why);
    find(library, file, "Mix_HaltMusic", a.haltMusic, why);
    find(library, file, "Mix_PauseMusic", a.pauseMusic, why);
    find(library, file, "Mix_ResumeMusic", a.resumeMusic, why);
    find(library, file, "Mix_VolumeMusic", a.volumeMusic, why);
    if (!why.empty()) return std::nullopt;
    return a;
#else
    // Linked in: there is nothing to load.
    static_cast<void>(file);
    why.clear();
    gLoaded = true;
    return Api{&Mix_Init,           &Mix_Quit,        &Mix_OpenAudio, &Mix_CloseAudio, &Mix_AllocateChannels,
               &Mix_GroupAvailable, &Mix_LoadWAV,     &Mix_LoadMUS,   &Mix_FreeChunk,  &Mix_FreeMusic,
               &Mix_PlayChannel,    &Mix_HaltChannel, &Mix_Volume,    &Mix_Playing,    &Mix_Pause,
               &Mix_Resume,         &Mix_PlayMusic,   &Mix_HaltMusic, &Mix_PauseMusic, &Mix_ResumeMusic,
               &Mix_VolumeMusic};
#endif
}

const Api* api(std::string* why) {
#ifdef KORVO_MIXER_LIBRARY
    static const char* const kFile = KORVO_MIXER_LIBRARY;
#else
    static const char* const kFile = "";
#endif
    static const Bound bound = [] {
        Bound b;
        b.api = bind(kFile, b.why);
        return b;
    }(); // thread-safe, once
    if (!bound.api && why) *why = bound.why;
    return bound.api ? &*bound.api : nullptr;
}

bool isLoaded() {
#ifdef KORVO_MIXER_LIBRARY
    return gLoaded;
#else
    return true;
#endif
}

} // namespace engine::mixer
