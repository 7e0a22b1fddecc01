/*
 * Opens fonts on demand and keeps them by full path and pixel size, so a repeated request returns
 * the same open font. The font library is loaded and started by the first request that needs it. A
 * font that cannot be had gives null. System family names go through a resolver whose answers are
 * remembered.
 */
#include "engine/render/FontCache.h"

#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/storage/FileUtils.h"

namespace engine {

FontCache* FontCache::getInstance() {
    static FontCache instance;
    return &instance;
}

TTF_Font* FontCache::getFont(const std::string& file, int pixelSize) {
    if (file.empty() || pixelSize <= 0) return nullptr;
    std::string why;
    const ttf::Api* ttf = ttf::api(&why);
    if (!ttf) {
        if (!_reported[""]) logf(LogLevel::Error, "FontCache: cannot load the font library: %s", why.c_str());
        _reported[""] = true;
        return nullptr;
    }
    if (!ttf->wasInit() && ttf->init() != 0) {
        logf(LogLevel::Error, "FontCache: cannot start the font engine: %s", SDL_GetError());
        return nullptr;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        if (!_reported[file]) logf(LogLevel::Warning, "FontCache: font '%s' not found", file.c_str());
        _reported[file] = true;
        return nullptr;
    }
    // The size is part of the key: one file at 12 and at 24 pixels is two open fonts.
    auto key = std::make_pair(path, pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = ttf->openFont(path.c_str(), pixelSize);
    if (!font) {
        if (!_reported[file])
            logf(LogLevel::Warning, "FontCache: cannot open font '%s': %s", path.c_str(), SDL_GetError());
        // The failure itself is not cached, just its log line held back, so a later call tries
        // again.
        _reported[file] = true;
        return nullptr;
    }
    _fonts[key] = font;
    return font;
}

void FontCache::setSystemFontResolver(SystemFontResolver resolver) {
    _resolver = std::move(resolver);
    _systemFonts.clear();
}

std::string FontCache::resolveSystemFont(const std::string& family) {
    auto it = _systemFonts.find(family);
    if (it != _systemFonts.end()) return it->second;
    std::string result = _resolver ? _resolver(family) : std::string();
    if (result.empty()) logf(LogLevel::Warning, "FontCache: no installed font matches '%s'", family.c_str());
    // An empty answer is remembered too, so an unmatched family is searched and logged once until
    // the resolver is set again.
    _systemFonts[family] = result;
    return result;
}

FontCache::~FontCache() {
    // The process is ending: give the font engine back what it holds (never loading it for that).
    clear();
    if (!ttf::isLoaded()) return;
    if (const ttf::Api* ttf = ttf::api(); ttf && ttf->wasInit()) ttf->quit();
}

// Closes the fonts that getFont() handed out, so callers must not use those pointers afterwards.
// Failures are logged anew from here on.
void FontCache::clear() {
    // A font is open only once the library is there.
    for (auto& [key, font] : _fonts)
        ttf::api()->closeFont(font);
    _fonts.clear();
    _reported.clear();
}

} // namespace engine
