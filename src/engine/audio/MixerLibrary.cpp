/*
 * Fills a table of SDL_mixer function pointers, so that callers work the same whether the library
 * is loaded at run time or linked in. With KORVO_MIXER_LIBRARY defined, bind() opens a shared
 * library and looks up each function; otherwise it takes their addresses directly. api() runs
 * bind() once for the game's own library and keeps the outcome, good or bad.
 */
#include "engine/audio/MixerLibrary.h"

#include <atomic>

#ifdef KORVO_MIXER_LIBRARY
#include "engine/base/SharedLibrary.h"
#endif

namespace engine::mixer {
namespace {

// Atomic because bind() may set it on one thread while another calls isLoaded().
std::atomic<bool> gLoaded{false};

struct Bound {
    std::optional<Api> api;
    std::string why;
};

} // namespace

std::optional<Api> bind(const char* file, std::string& why) {
#ifdef KORVO_MIXER_LIBRARY
    // Never closed: a device left open at exit still plays through it.
    void* library = openSharedLibrary(file, why);
    if (!library) return std::nullopt;
    // Only the game's own library counts, not another file given to bind(). The flag is set before
    // the lookups, so it stays true even if a function turns out to be missing.
    if (std::string(file) == KORVO_MIXER_LIBRARY) gLoaded = true;
    Api a{};
    // Doubles as the failure flag for the lookups: it starts empty, and text in it afterwards
    // rejects the table.
    why.clear();
    findSharedSymbol(library, file, "Mix_Init", a.init, why);
    findSharedSymbol(library, file, "Mix_Quit", a.quit, why);
    findSharedSymbol(library, file, "Mix_OpenAudio", a.openAudio, why);
    findSharedSymbol(library, file, "Mix_CloseAudio", a.closeAudio, why);
    findSharedSymbol(library, file, "Mix_AllocateChannels", a.allocateChannels, why);
    findSharedSymbol(library, file, "Mix_GroupAvailable", a.groupAvailable, why);
    findSharedSymbol(library, file, "Mix_LoadWAV", a.loadWav, why);
    findSharedSymbol(library, file, "Mix_LoadMUS", a.loadMusic, why);
    findSharedSymbol(library, file, "Mix_FreeChunk", a.freeChunk, why);
    findSharedSymbol(library, file, "Mix_FreeMusic", a.freeMusic, why);
    findSharedSymbol(library, file, "Mix_PlayChannel", a.playChannel, why);
    findSharedSymbol(library, file, "Mix_HaltChannel", a.haltChannel, why);
    findSharedSymbol(library, file, "Mix_Volume", a.volume, why);
    findSharedSymbol(library, file, "Mix_Playing", a.playing, why);
    findSharedSymbol(library, file, "Mix_Pause", a.pause, why);
    findSharedSymbol(library, file, "Mix_Resume", a.resume, why);
    findSharedSymbol(library, file, "Mix_PlayMusic", a.playMusic, why);
    findSharedSymbol(library, file, "Mix_HaltMusic", a.haltMusic, why);
    findSharedSymbol(library, file, "Mix_PauseMusic", a.pauseMusic, why);
    findSharedSymbol(library, file, "Mix_ResumeMusic", a.resumeMusic, why);
    findSharedSymbol(library, file, "Mix_VolumeMusic", a.volumeMusic, why);
    // One missing function rejects the whole table, so users of it need not check single pointers.
    if (!why.empty()) return std::nullopt;
    return a;
#else
    // Linked in: there is nothing to load.
    static_cast<void>(file);
    why.clear();
    gLoaded = true;
    // Filled by position, so the order here must match the fields of Api.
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
    // A failure is kept as well: later calls do not try to load the library again.
    static const Bound bound = [] {
        Bound b;
        b.api = bind(kFile, b.why);
        return b;
    }(); // thread-safe, once
    if (!bound.api && why) *why = bound.why;
    // Points into the static above, so callers share one table and must not free it.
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
