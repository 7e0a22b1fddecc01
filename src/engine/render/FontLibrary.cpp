/*
 * Fills a table of SDL_ttf function pointers, by symbol lookup in a library opened at run time
 * when KORVO_TTF_LIBRARY is defined, otherwise from the linked functions. api() runs bind() once
 * on the built-in file name and keeps the outcome, so later callers share one table or one failure
 * reason.
 */
#include "engine/render/FontLibrary.h"

#include <atomic>

#ifdef KORVO_TTF_LIBRARY
#include "engine/base/SharedLibrary.h"
#endif

namespace engine::ttf {
namespace {

std::atomic<bool> gLoaded{false};

struct Bound {
    std::optional<Api> api;
    std::string why;
};

} // namespace

std::optional<Api> bind(const char* file, std::string& why) {
#ifdef KORVO_TTF_LIBRARY
    // Never closed: fonts stay open until the process ends.
    void* library = openSharedLibrary(file, why);
    if (!library) return std::nullopt;
    // Binding some other file leaves the flag alone; it speaks for the game's own library.
    if (std::string(file) == KORVO_TTF_LIBRARY) gLoaded = true;
    Api a{};
    // The lookups report through `why`, so it has to start empty: leftover text would make the
    // check below reject a complete table.
    why.clear();
    findSharedSymbol(library, file, "TTF_Init", a.init, why);
    findSharedSymbol(library, file, "TTF_WasInit", a.wasInit, why);
    findSharedSymbol(library, file, "TTF_Quit", a.quit, why);
    findSharedSymbol(library, file, "TTF_OpenFont", a.openFont, why);
    findSharedSymbol(library, file, "TTF_CloseFont", a.closeFont, why);
    findSharedSymbol(library, file, "TTF_SetFontWrappedAlign", a.setFontWrappedAlign, why);
    findSharedSymbol(library, file, "TTF_RenderUTF8_Blended_Wrapped", a.renderUtf8BlendedWrapped, why);
    if (!why.empty()) return std::nullopt;
    return a;
#else
    // Linked in: there is nothing to load.
    static_cast<void>(file);
    why.clear();
    gLoaded = true;
    return Api{&TTF_Init,
               &TTF_WasInit,
               &TTF_Quit,
               &TTF_OpenFont,
               &TTF_CloseFont,
               &TTF_SetFontWrappedAlign,
               &TTF_RenderUTF8_Blended_Wrapped};
#endif
}

const Api* api(std::string* why) {
#ifdef KORVO_TTF_LIBRARY
    static const char* const kFile = KORVO_TTF_LIBRARY;
#else
    static const char* const kFile = "";
#endif
    // A failure is kept as well, so a later call does not try to load again.
    static const Bound bound = [] {
        Bound b;
        b.api = bind(kFile, b.why);
        return b;
    }(); // thread-safe, once
    if (!bound.api && why) *why = bound.why;
    return bound.api ? &*bound.api : nullptr;
}

bool isLoaded() {
#ifdef KORVO_TTF_LIBRARY
    return gLoaded;
#else
    return true;
#endif
}

} // namespace engine::ttf
