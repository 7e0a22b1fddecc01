#pragma once
// The SDL_ttf functions labels call. On the desktop the library is loaded when the first
// font is opened, which a window does while it builds its first scene on a helper thread, so
// the text stack (FreeType, HarfBuzz and the half-dozen libraries they bring) stays out of
// the start of the process. Builds that link it in (the web page) bind to it directly.
#include <SDL_ttf.h>

#include <optional>
#include <string>

namespace engine::ttf {

struct Api {
    decltype(&::TTF_Init) init;
    decltype(&::TTF_WasInit) wasInit;
    decltype(&::TTF_Quit) quit;
    decltype(&::TTF_OpenFont) openFont;
    decltype(&::TTF_CloseFont) closeFont;
    decltype(&::TTF_SetFontWrappedAlign) setFontWrappedAlign;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped;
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

} // namespace engine::ttf
