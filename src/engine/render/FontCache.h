#pragma once
// Open TrueType fonts shared by all labels, and the lookup of system fonts by family name.
// Which face a family name means is the host's business (the desktop asks the installed
// fonts, a web page maps names to the fonts it ships), so the host installs the resolver.
#include <functional>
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
    // Family name -> font file, or "" when nothing matches.
    using SystemFontResolver = std::function<std::string(const std::string& family)>;
    // Installed by the host before the first label; replaces (and forgets) earlier answers.
    void setSystemFontResolver(SystemFontResolver resolver);
    // The file the host's resolver gives for `family`; "" when it finds none or no resolver
    // is installed. Results are remembered.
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
    SystemFontResolver _resolver;
};

} // namespace engine
