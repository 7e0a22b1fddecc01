#include "platform/InstalledFonts.h"

#include "engine/render/FontCache.h"

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

// Started on the first lookup and handed back when the process ends.
struct Fontconfig {
    bool started = false;
    bool start() { return started || (started = FcInit()); }
    ~Fontconfig() {
        if (started) FcFini();
    }
};

} // namespace

std::string findInstalledFont(const std::string& family) {
    static Fontconfig fc;
    if (!fc.start()) return "";
    std::string result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return "";
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &res)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

void useInstalledFonts() {
    engine::FontCache::getInstance()->setSystemFontResolver(findInstalledFont);
}

} // namespace platform
