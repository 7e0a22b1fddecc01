#include "engine/render/FontLibrary.h"

#include <atomic>

#ifdef KORVO_TTF_LIBRARY
#include <dlfcn.h>
#endif

namespace engine::ttf {
namespace {

std::atomic<bool> gLoaded{false};

#ifdef KORVO_TTF_LIBRARY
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
#ifdef KORVO_TTF_LIBRARY
    // Never closed: fonts stay open until the process ends.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : std::string("cannot load ") + file;
        return std::nullopt;
    }
    if (std::string(file) == KORVO_TTF_LIBRARY) gLoaded = true;
    Api a{};
    why.clear();
    find(library, file, "TTF_Init", a.init, why);
    find(library, file, "TTF_WasInit", a.wasInit, why);
    find(library, file, "TTF_Quit", a.quit, why);
    find(library, file, "TTF_OpenFont", a.openFont, why);
    find(library, file, "TTF_CloseFont", a.closeFont, why);
    find(library, file, "TTF_SetFontWrappedAlign", a.setFontWrappedAlign, why);
    find(library, file, "TTF_RenderUTF8_Blended_Wrapped", a.renderUtf8BlendedWrapped, why);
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
