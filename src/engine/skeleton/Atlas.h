#pragma once
// A text atlas: pages (picture files) and the named regions packed into them. Reads both
// the older layout (xy / size / orig / offset lines) and the newer one (bounds / offsets,
// "rotate: 90"). Unknown keys are ignored.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string name; // picture file, relative to the atlas's folder
    int width = 0, height = 0;
    std::string format = "RGBA8888";
    std::string minFilter = "Nearest", magFilter = "Nearest";
    std::string repeat = "none";
};

struct AtlasRegion {
    std::string name;
    int page = 0;                              // index into Atlas::pages
    int x = 0, y = 0;                          // top-left pixel in the page
    int width = 0, height = 0;                 // packed pixels, before the 90° turn
    bool rotate = false;                       // stored turned 90° counter-clockwise in the page
    int originalWidth = 0, originalHeight = 0; // before whitespace was stripped
    int offsetX = 0, offsetY = 0;              // of the packed pixels inside the original, from bottom-left
    int index = -1;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    const AtlasRegion* findRegion(const std::string& name) const;

    // Null with `error` set when the text is not an atlas (no page, a region before any page,
    // numbers that do not parse).
    static std::optional<Atlas> parse(const std::string& text, std::string* error = nullptr);
};

} // namespace engine
