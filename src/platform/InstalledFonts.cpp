/*
 * Finds a font file on the player's machine by family name, through a fontconfig library opened at
 * run time. useInstalledFonts() gives the engine's FontCache a resolver; its first call builds the
 * one Fontconfig object, which later calls share. If the library cannot be used, lookups return an
 * empty string.
 */
#include "platform/InstalledFonts.h"

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"
#include "engine/render/FontCache.h"

#include <fontconfig/fontconfig.h>
#include <string>

namespace platform {
namespace {

// Loaded and started on the first lookup (a label asking for a family by name, which a window
// does while it builds its first scene on a helper thread), so the library and FreeType stay
// out of the start of the process; handed back when the process ends.
struct Fontconfig {
    // decltype takes the function's type from the header without calling or linking to it, so the
    // program can start without the library.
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
        const char* const file = KORVO_FONTCONFIG_LIBRARY;
        std::string why;
        if (void* library = engine::openSharedLibrary(file, why)) {
            engine::findSharedSymbol(library, file, "FcInit", init, why);
            engine::findSharedSymbol(library, file, "FcFini", fini, why);
            engine::findSharedSymbol(library, file, "FcNameParse", nameParse, why);
            engine::findSharedSymbol(library, file, "FcConfigSubstitute", configSubstitute, why);
            engine::findSharedSymbol(library, file, "FcDefaultSubstitute", defaultSubstitute, why);
            engine::findSharedSymbol(library, file, "FcFontMatch", fontMatch, why);
            engine::findSharedSymbol(library, file, "FcPatternGetString", patternGetString, why);
            engine::findSharedSymbol(library, file, "FcPatternDestroy", patternDestroy, why);
        }
        // A reason left by the open or by a symbol lookup keeps `started` false, so the lookup
        // returns before it uses a function pointer that may be null.
        if (!why.empty()) {
            engine::logf(engine::LogLevel::Warning,
                         "fonts: cannot use %s (%s); installed fonts are not looked up", file, why.c_str());
            return;
        }
        started = init();
    }
    ~Fontconfig() {
        // FcFini is called only to match a successful FcInit.
        if (started) fini();
    }
};

} // namespace

std::string findInstalledFont(const std::string& family) {
    // A local static is built once even if two threads arrive together; the second waits for the
    // constructor.
    static Fontconfig fc;
    if (!fc.started) return "";
    std::string result;
    FcPattern* pattern = fc.nameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return "";
    // Fontconfig expects both substitutions before a match: the first applies the configured
    // rules, the second fills in what is still unset. The null argument means the current
    // configuration.
    fc.configSubstitute(nullptr, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    // Fontconfig returns the closest font, so a family that is not installed can still yield
    // another font's file.
    if (FcPattern* match = fc.fontMatch(nullptr, pattern, &res)) {
        FcChar8* file = nullptr;
        // The string belongs to `match`, so it is copied into the result before the pattern is
        // destroyed.
        if (fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        fc.patternDestroy(match);
    }
    fc.patternDestroy(pattern);
    return result;
}

// This only registers the function; the library is not opened until the resolver is first called.
void useInstalledFonts() {
    engine::FontCache::getInstance()->setSystemFontResolver(findInstalledFont);
}

} // namespace platform
