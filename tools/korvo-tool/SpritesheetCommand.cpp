// korvo-tool spritesheet FILE: the frames of a sprite-sheet property list as the game's frame
// cache reads them (rectangles in the sheet's pixels, top-left origin).
#include "Commands.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/storage/Plist.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

namespace korvotool {

using Json = nlohmann::ordered_json;

int runSpritesheet(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: korvo-tool spritesheet FILE\n");
        return 2;
    }
    const std::string& path = args[0];
    if (!std::filesystem::is_regular_file(path)) {
        std::fprintf(stderr, "korvo-tool spritesheet: cannot read %s\n", path.c_str());
        return 1;
    }
    engine::plist::ParseResult parsed = engine::plist::parseFile(path);
    const engine::Value* frames = parsed.ok && parsed.root.getType() == engine::Value::Type::MAP
                                      ? parsed.root.asValueMap().find("frames")
                                      : nullptr;
    if (!frames || frames->getType() != engine::Value::Type::MAP) {
        std::fprintf(stderr,
                     "korvo-tool spritesheet: %s: not a sprite sheet (no \"frames\" dictionary)%s%s\n",
                     path.c_str(), parsed.error.empty() ? "" : ": ", parsed.error.c_str());
        return 1;
    }
    // The frames are checked against the sheet's picture (next to the file); without it, against
    // a blank stand-in of the size the metadata states. Scale 1: units are the sheet's pixels.
    const engine::Value* meta = parsed.root.asValueMap().find("metadata");
    auto metaString = [&](const char* key) {
        const engine::Value* v =
            meta && meta->getType() == engine::Value::Type::MAP ? meta->asValueMap().find(key) : nullptr;
        return v ? v->asString() : std::string();
    };
    std::filesystem::path picture = std::filesystem::path(path).replace_extension(".png");
    if (!metaString("textureFileName").empty())
        picture = std::filesystem::path(path).parent_path() / metaString("textureFileName");
    engine::Texture* texture = nullptr;
    if (SDL_Surface* image = IMG_Load(picture.c_str())) {
        texture = engine::Texture::createWithSurface(image);
    } else {
        int w = 0, h = 0;
        if (std::sscanf(metaString("size").c_str(), "{%d,%d}", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 ||
            h > 8192) {
            std::fprintf(stderr, "korvo-tool spritesheet: %s: cannot read its picture %s\n", path.c_str(),
                         picture.c_str());
            return 1;
        }
        texture = engine::Texture::createWithSurface(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    }
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(parsed.root.asValueMap(), texture);
    Json out;
    out["texture"] = picture.filename().string();
    Json list = Json::array();
    for (const auto& [name, value] : frames->asValueMap()) {
        engine::SpriteFrame* f = cache->getSpriteFrameByName(name);
        if (!f) continue;
        const engine::Rect& r = f->getRect();
        list.push_back({{"name", name},
                        {"rect", {r.origin.x, r.origin.y, r.size.width, r.size.height}},
                        {"rotated", f->isRotated()},
                        {"offset", {f->getOffset().x, f->getOffset().y}},
                        {"originalSize", {f->getOriginalSize().width, f->getOriginalSize().height}}});
    }
    out["frames"] = list;
    std::printf("%s\n", out.dump(2).c_str());
    cache->removeSpriteFrames();
    // The texture is autoreleased; korvo-tool lets go of it after the command.
    return 0;
}

} // namespace korvotool
