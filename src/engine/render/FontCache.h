#pragma once
// Open TrueType fonts shared by all labels, and the lookup of system fonts by family name
// through fontconfig ("Helvetica" becomes whatever sans face is installed).
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
  public:
    static FontCache* getInstance();

    // `file` through the search paths (or absolute); `pixelSize` in pixels. Null (and one
    // log line per file) when the font cannot be opened.
    TTF_Font* getFont(const std::string& file, int pixelSize);
    // The file of the installed face that best matches `family`; "" when fontconfig finds
    // none. Results are remembered.
    std::string resolveSystemFont(const std::string& family);
    // A sans face for labels whose font is missing.
    std::string fallbackFontFile() { return resolveSystemFont("sans-serif"); }

    void clear();

  private:
    FontCache() = default;
    ~FontCache();
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    std::unordered_map<std::string, std::string> _systemFonts;
    std::unordered_map<std::string, bool> _reported;
    bool _fontconfigStarted = false;
};

} // namespace engine
