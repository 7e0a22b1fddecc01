// korvo-tool spritesheet FILE: the frames of a sprite-sheet property list as the game's frame
// cache reads them (rectangles in the sheet's pixels, top-left origin), one frame a line.
#include "Commands.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Plist.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace korvotool {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The shortest decimal that reads back as the same float, so 0.1 prints as 0.1 and whole
// numbers as integers: the output then changes only when what was read changes.
Json number(float v) {
    if (v == static_cast<float>(static_cast<long long>(v))) return static_cast<long long>(v);
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, so the loop finds a match
    // by then. For 0.1f the first try, "0.1", already reads back equal.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    // Read again as a double, since widening the float itself would print 0.10000000149011612 for
    // 0.1f.
    return std::strtod(buf, nullptr);
}

// Flattens the points into one array: (1, 2) and (3, 4) become [1, 2, 3, 4].
Json points(const std::vector<engine::Vec2>& list) {
    Json out = Json::array();
    for (const engine::Vec2& p : list) {
        out.push_back(number(p.x));
        out.push_back(number(p.y));
    }
    return out;
}

// An absent key gives an empty string, so callers need only one test for absent and blank.
std::string metaString(const engine::ValueMap& meta, const char* key) {
    const engine::Value* v = meta.find(key);
    return v ? v->asString() : std::string();
}

} // namespace

int runSpritesheet(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: korvo-tool spritesheet FILE\n");
        return 2;
    }
    const std::string& path = args[0];
    if (!fs::is_regular_file(path)) {
        std::fprintf(stderr, "korvo-tool spritesheet: cannot read %s\n", path.c_str());
        return 1;
    }
    // A failed parse, a root that is not a dictionary and a missing "frames" all leave `frames`
    // null and share the message below, which adds the parser's error if there is one.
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
    const engine::ValueMap& meta = parsed.root.asValueMap().at("metadata").asValueMap();
    // A sheet that names no format is read as format 0.
    const int format = meta.contains("format") ? meta.at("format").asInt() : 0;
    if (format < 0 || format > 3) {
        std::fprintf(stderr, "korvo-tool spritesheet: %s: sheet format %d is not supported\n", path.c_str(),
                     format);
        return 1;
    }

    // The frames are checked against the sheet's picture (next to the file); without it, against
    // the size the metadata declares, and without that, not at all.
    fs::path picture = fs::path(path).replace_extension(".png");
    // The first name that is not empty wins and is taken relative to the list's own folder:
    // "ui/a.plist" naming "b.png" gives "ui/b.png". With neither name, it stays "ui/a.png".
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        if (!metaString(meta, key).empty()) {
            picture = fs::path(path).parent_path() / metaString(meta, key);
            break;
        }
    }
    // Stands for "size unknown": so large that ordinary frames fit inside it.
    engine::Size sheet(1e9f, 1e9f);
    if (SDL_Surface* image = IMG_Load(picture.c_str())) {
        sheet = engine::Size(static_cast<float>(image->w), static_cast<float>(image->h));
        // Only the width and height were needed, so the pixels are let go at once.
        SDL_FreeSurface(image);
    } else {
        int w = 0, h = 0;
        // Both numbers must be read and be positive: "{512,256}" counts as declared, while "{512}"
        // fills only one and does not.
        const bool declared =
            std::sscanf(metaString(meta, "size").c_str(), "{%d,%d}", &w, &h) == 2 && w > 0 && h > 0;
        if (declared) sheet = engine::Size(static_cast<float>(w), static_cast<float>(h));
        std::fprintf(stderr, "korvo-tool spritesheet: %s: its picture %s is missing; %s\n", path.c_str(),
                     picture.c_str(),
                     declared ? "frames are checked against the size the sheet declares"
                              : "the sheet declares no size, so frames are not checked");
    }

    // The outer object is put together by hand to keep each frame on its own line; dump() still
    // quotes and escapes the picture's name.
    std::string out = "{\n  \"texture\": " + Json(picture.filename().string()).dump() + ",\n  \"frames\": [";
    bool first = true;
    for (const auto& [name, value] : frames->asValueMap()) {
        std::optional<engine::SheetFrame> f = engine::readSheetFrame(name, value.asValueMap(), format, sheet);
        // A frame the reader gives nothing for is left out, and the exit code does not change for
        // it.
        if (!f) continue;
        Json line = {{"name", name},
                     {"rect",
                      {number(f->rect.origin.x), number(f->rect.origin.y), number(f->rect.size.width),
                       number(f->rect.size.height)}},
                     {"rotated", f->rotated},
                     {"offset", {number(f->offset.x), number(f->offset.y)}},
                     {"originalSize", {number(f->source.width), number(f->source.height)}}};
        // Aliases and the polygon's arrays appear only when the frame has them, so plain frames
        // stay short.
        if (!f->aliases.empty()) line["aliases"] = f->aliases;
        if (!f->polygon.empty()) {
            line["vertices"] = points(f->polygon.vertices);
            line["verticesUV"] = points(f->polygon.verticesUV);
            line["triangles"] = f->polygon.triangles;
        }
        // The separator goes before each frame, so no comma trails the last one. An indent of -1
        // keeps the frame on one line, and `replace` turns invalid UTF-8 into replacement
        // characters where the default would throw.
        out += std::string(first ? "\n    " : ",\n    ") +
               line.dump(-1, ' ', false, Json::error_handler_t::replace);
        first = false;
    }
    // With no frame written, the bracket closes right after it opened, giving an empty array.
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    std::fputs(out.c_str(), stdout);
    // Flushing here lets a failed write, such as on a full disk, reach the exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace korvotool
