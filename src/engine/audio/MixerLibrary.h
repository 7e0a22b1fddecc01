#pragma once
// The SDL_mixer functions the sound back end calls. On the desktop the library is loaded
// when the sound device is first opened (on the audio thread), so its two dozen codec and
// sound-server libraries stay out of the window's start-up, and runs that open no device
// (headless ones, the tools) never load them. Builds that link it in (the web page) bind
// to it directly.
#include <SDL_mixer.h>

#include <optional>
#include <string>

namespace engine::mixer {

struct Api {
    decltype(&::Mix_Init) init;
    decltype(&::Mix_Quit) quit;
    decltype(&::Mix_OpenAudio) openAudio;
    decltype(&::Mix_CloseAudio) closeAudio;
    decltype(&::Mix_AllocateChannels) allocateChannels;
    decltype(&::Mix_GroupAvailable) groupAvailable;
    decltype(&::Mix_LoadWAV) loadWav;
    decltype(&::Mix_LoadMUS) loadMusic;
    decltype(&::Mix_FreeChunk) freeChunk;
    decltype(&::Mix_FreeMusic) freeMusic;
    decltype(&::Mix_PlayChannel) playChannel;
    decltype(&::Mix_HaltChannel) haltChannel;
    decltype(&::Mix_Volume) volume;
    decltype(&::Mix_Playing) playing;
    decltype(&::Mix_Pause) pause;
    decltype(&::Mix_Resume) resume;
    decltype(&::Mix_PlayMusic) playMusic;
    decltype(&::Mix_HaltMusic) haltMusic;
    decltype(&::Mix_PauseMusic) pauseMusic;
    decltype(&::Mix_ResumeMusic) resumeMusic;
    decltype(&::Mix_VolumeMusic) volumeMusic;
};

// The functions, loaded on the first call (from any thread; later calls wait for it and
// then return at once). Null when the library or one of its functions is missing; `why`
// then says what, each time it is asked.
const Api* api(std::string* why = nullptr);

// Whether the library is in the process now (loaded by api(), or linked in).
bool isLoaded();

// The functions of the library `file` (a name the system's loader finds, or a path),
// loaded and kept for the life of the process; nullopt, with the reason in `why`, when it
// cannot be loaded or lacks one of them. api() is this for the game's own library.
std::optional<Api> bind(const char* file, std::string& why);

} // namespace engine::mixer
