// korvo-tool atlas FILE: the pages and regions of a text atlas as the game reads them.
#include "Commands.h"

#include "engine/skeleton/Atlas.h"
#include "engine/storage/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace korvotool {

using Json = nlohmann::ordered_json;

// Takes exactly one path and returns 2 for wrong usage, 1 for a file that is absent or does not
// parse, and 0 after printing. Errors go to stderr, so stdout carries nothing but JSON.
int runAtlas(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: korvo-tool atlas FILE\n");
        return 2;
    }
    std::string error;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(args[0])) {
        std::fprintf(stderr, "korvo-tool atlas: cannot read %s\n", args[0].c_str());
        return 1;
    }
    auto atlas = engine::Atlas::parse(files->getStringFromFile(args[0]), &error);
    if (!atlas) {
        std::fprintf(stderr, "korvo-tool atlas: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    // The ordered JSON type keeps keys in the order written here. A braced list becomes an object
    // when all its elements are pairs led by a string, and an array otherwise, as with the sizes.
    Json pages = Json::array(), regions = Json::array();
    for (const engine::AtlasPage& p : atlas->pages)
        pages.push_back({{"name", p.name},
                         {"size", {p.width, p.height}},
                         {"format", p.format},
                         {"filter", {p.minFilter, p.magFilter}},
                         {"repeat", p.repeat}});
    // A region stores its page as an index into atlas->pages; the output gives the page's name
    // instead.
    for (const engine::AtlasRegion& r : atlas->regions)
        regions.push_back({{"name", r.name},
                           {"page", atlas->pages[r.page].name},
                           {"xy", {r.x, r.y}},
                           {"size", {r.width, r.height}},
                           {"rotate", r.rotate},
                           {"orig", {r.originalWidth, r.originalHeight}},
                           {"offset", {r.offsetX, r.offsetY}},
                           {"index", r.index}});
    std::printf("%s\n", Json{{"pages", pages}, {"regions", regions}}.dump(2).c_str());
    return 0;
}

} // namespace korvotool
