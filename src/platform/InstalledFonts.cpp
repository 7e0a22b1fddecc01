#include "platform/InstalledFonts.h"

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

template <class F> bool find(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

// Loaded and started on the first lookup (a label asking for a family by name, which a window
// does while it builds its first scene on a helper thread), so the library and FreeType stay
// out of the start of the process; handed back when the process ends.
struct Fontconfig {
    decltype(&::FcInit) init = nullptr;
    decltype(&::FcFini) fini = nullptr;
    decltype(&::FcNameParse) nameParse = nullptr;
    decltype(&::FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&::FcFontMatch) fontMatch = nullptr;
    decltype(&::FcPatternGetString) patternGetString = nullptr;
    decltype(&::FcPatternDestroy) patternDestroy = nullptr;
    bool started = false;

    Fontconfig() {
        void* library = dlopen(KORVO_FONTCONFIG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        const bool bound = library && find(library, "FcInit", init) && find(library, "FcFini", fini) &&
                           find(library, "FcNameParse", nameParse) &&
                           find(library, "FcConfigSubstitute", configSubstitute) &&
                           find(library, "FcDefaultSubstitute", defaultSubstitute) &&
                           find(library, "FcFontMatch", fontMatch) &&
                           find(library, "FcPatternGetString", patternGetString) &&
                           find(library, "FcPatternDestroy", patternDestroy);
        if (!bound) {
            const char* error = library ? nullptr : dlerror();
            engine::logf(engine::LogLevel::Warning,
                         "fonts: cannot use %s (%s); installed fonts are not looked up",
                         KORVO_FONTCONFIG_LIBRARY, error ? error : "a function is missing");
            return;
        }
        started = init();
    }
    ~Fontconfig() {
        if (started) fini();
    }
};

} // namespace

std::string findInstalledFont(const std::string& family) {
    static Fontconfig fc;
    if (!fc.started) return "";
    std::string result;
    FcPattern* pattern = fc.nameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return "";
    fc.configSubstitute(nullptr, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = fc.fontMatch(nullptr, pattern, &res)) {
        FcChar8* file = nullptr;
        if (fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        fc.patternDestroy(match);
    }
    fc.patternDestroy(pattern);
    return result;
}

void useInstalledFonts() {
    engine::FontCache::getInstance()->setSystemFontResolver(findInstalledFont);
}

} // namespace platform
