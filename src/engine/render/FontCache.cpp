#include "engine/render/FontCache.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace engine {

FontCache* FontCache::getInstance() {
    static FontCache instance;
    return &instance;
}

TTF_Font* FontCache::getFont(const std::string& file, int pixelSize) {
    if (file.empty() || pixelSize <= 0) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logf(LogLevel::Error, "FontCache: cannot start the font engine: %s", TTF_GetError());
        return nullptr;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        if (!_reported[file]) logf(LogLevel::Warning, "FontCache: font '%s' not found", file.c_str());
        _reported[file] = true;
        return nullptr;
    }
    auto key = std::make_pair(path, pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (!_reported[file])
            logf(LogLevel::Warning, "FontCache: cannot open font '%s': %s", path.c_str(), TTF_GetError());
        _reported[file] = true;
        return nullptr;
    }
    _fonts[key] = font;
    return font;
}

std::string FontCache::resolveSystemFont(const std::string& family) {
    auto it = _systemFonts.find(family);
    if (it != _systemFonts.end()) return it->second;
    std::string result;
    if (_fontconfigStarted || (_fontconfigStarted = FcInit())) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (pattern) {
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
        }
    }
    if (result.empty()) logf(LogLevel::Warning, "FontCache: no installed font matches '%s'", family.c_str());
    _systemFonts[family] = result;
    return result;
}

FontCache::~FontCache() {
    // The process is ending: give the font engine and fontconfig back what they hold.
    clear();
    if (TTF_WasInit()) TTF_Quit();
    if (_fontconfigStarted) FcFini();
}

void FontCache::clear() {
    for (auto& [key, font] : _fonts)
        TTF_CloseFont(font);
    _fonts.clear();
    _reported.clear();
}

} // namespace engine
