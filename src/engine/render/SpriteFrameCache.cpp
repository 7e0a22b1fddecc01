/*
 * Turns sprite-sheet dictionaries into named, retained frames and finds them again by name or
 * alias. Loading a file settles on a texture, then runs each entry of "frames" through
 * readSheetFrame, which checks and cuts it in sheet pixels; the result is scaled to design units
 * and stored by addSpriteFrame. While _loadingFile is set, addSpriteFrame also lists the name
 * under that file in _framesOfFile. An entry there, even an empty one, marks the file as loaded,
 * and removal by file walks its list.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace engine {

namespace {

// Reads the numbers of "{{x,y},{w,h}}" or "{x,y}" in order; missing ones are 0.
std::vector<float> numbersIn(const std::string& text, std::size_t wanted) {
    // Braces and commas are stepped over, so "{{2,4},{30,40}}" with four wanted gives 2, 4, 30,
    // 40. Callers index the result without checking, which holds because it is padded to exactly
    // `wanted` numbers.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p && out.size() < wanted) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot starts no number and strtof does not move; without this step the
            // loop would never end.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    out.resize(wanted, 0.f);
    return out;
}

Rect rectFrom(const Value& v) {
    auto n = numbersIn(v.asString(), 4);
    return {n[0], n[1], n[2], n[3]};
}
Vec2 pointFrom(const Value& v) {
    auto n = numbersIn(v.asString(), 2);
    return {n[0], n[1]};
}
Size sizeFrom(const Value& v) {
    auto n = numbersIn(v.asString(), 2);
    return {n[0], n[1]};
}

// "1 2 3 4" -> the numbers in order.
std::vector<float> listOfNumbers(const std::string& text) {
    // Unlike numbersIn there is no limit and no test of the first character, so strtof also
    // accepts words such as "nan" or "inf"; polygonOf has to expect them.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        out.push_back(v);
        p = end;
    }
    return out;
}

std::vector<Vec2> pointsIn(const Value& v) {
    const std::vector<float> n = listOfNumbers(v.asString());
    std::vector<Vec2> out;
    // Numbers are taken in pairs, and an odd one at the end is dropped: five numbers give two
    // points.
    for (std::size_t i = 0; i + 1 < n.size(); i += 2)
        out.emplace_back(n[i], n[i + 1]);
    return out;
}

// The first of the keys the frame has: exporters write format-2 names into format-3 sheets.
const Value* firstOf(const ValueMap& f, std::initializer_list<const char*> keys) {
    // The order of the keys is the priority. The pointer leads into the map, so it is good only as
    // long as the map is.
    for (const char* k : keys)
        if (const Value* v = f.find(k)) return v;
    return nullptr;
}

// Returns an empty outline both when the frame has none and when its data does not fit together,
// so a caller needs no error path. One index serves both point lists, which is why they must be
// equally long.
SpritePolygon polygonOf(const std::string& name, const ValueMap& f) {
    SpritePolygon poly;
    const Value* triangles = f.find("triangles");
    if (!triangles) return poly;
    poly.vertices = pointsIn(f.at("vertices"));
    poly.verticesUV = pointsIn(f.at("verticesUV"));
    // An index no vertex can have (negative, past 32 bits, not a number) is kept as one the
    // check below refuses; converting it as it is would be undefined, and could wrap to 0.
    constexpr float kPastLastIndex = 4294967296.0f;
    // A NaN fails both comparisons and so becomes UINT32_MAX as well; fractions are cut off, 2.7
    // becoming 2.
    for (float i : listOfNumbers(triangles->asString()))
        poly.triangles.push_back(i >= 0 && i < kPastLastIndex ? static_cast<uint32_t>(i) : UINT32_MAX);
    const bool indicesFit = std::all_of(poly.triangles.begin(), poly.triangles.end(),
                                        [&](uint32_t i) { return i < poly.vertices.size(); });
    if (poly.triangles.size() % 3 != 0 || poly.vertices.size() != poly.verticesUV.size() || !indicesFit) {
        logf(LogLevel::Warning, "SpriteFrameCache: frame '%s' has a broken outline; its rectangle is used",
             name.c_str());
        return {};
    }
    return poly;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // The slash stays on, so a file name can be appended directly: "ui/menu.plist" gives "ui/",
    // and a path without a slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::optional<SheetFrame> readSheetFrame(const std::string& name, const ValueMap& f, int format,
                                         const Size& sheet) {
    SheetFrame out;
    // The presence of "x" decides as much as the format number, so flat entries are read correctly
    // under a higher format too.
    if (format == 0 || f.contains("x")) {
        out.rect =
            Rect(f.at("x").asFloat(), f.at("y").asFloat(), f.at("width").asFloat(), f.at("height").asFloat());
        out.offset = Vec2(f.at("offsetX").asFloat(), f.at("offsetY").asFloat());
        out.source = Size(f.at("originalWidth").asFloat(), f.at("originalHeight").asFloat());
    } else {
        const Value* rect = firstOf(f, {"textureRect", "frame"});
        out.rect = rect ? rectFrom(*rect) : Rect();
        // This size replaces the one in the rectangle only when both sides are positive; a zero or
        // unreadable one leaves the rectangle as it was.
        if (const Value* size = f.find("spriteSize")) {
            const Size s = sizeFrom(*size);
            if (s.width > 0 && s.height > 0) out.rect.size = s;
        }
        const Value* source = firstOf(f, {"spriteSourceSize", "sourceSize"});
        out.source = source ? sizeFrom(*source) : Size();
        if (const Value* offset = firstOf(f, {"spriteOffset", "offset"})) {
            out.offset = pointFrom(*offset);
        } else if (const Value* colour = f.find("sourceColorRect")) {
            // Where the trimmed picture sat in the untrimmed one, turned into its centre's offset.
            const Rect c = rectFrom(*colour);
            // The file's y runs down and the offset's runs up, hence the swapped order in the
            // second line. A 30x40 piece at (10,20) of a 100x100 picture gets x = 10 + 15 - 50 =
            // -25 and y = 50 - (20 + 20) = 10.
            out.offset = Vec2(c.origin.x + c.size.width / 2 - out.source.width / 2,
                              out.source.height / 2 - (c.origin.y + c.size.height / 2));
        }
        const Value* rotated = firstOf(f, {"textureRotated", "rotated"});
        out.rotated = rotated && rotated->asBool();
        for (const Value& alias : f.at("aliases").asValueVector())
            if (!alias.asString().empty()) out.aliases.push_back(alias.asString());
        out.polygon = polygonOf(name, f);
    }
    if (out.rect.size.width <= 0 || out.rect.size.height <= 0) {
        logf(LogLevel::Warning, "SpriteFrameCache: frame '%s' has no area; skipped", name.c_str());
        return std::nullopt;
    }
    // The frame as stored in the sheet: turned frames occupy their height across.
    const float w = out.rotated ? out.rect.size.height : out.rect.size.width;
    const float h = out.rotated ? out.rect.size.width : out.rect.size.height;
    const float x0 = std::max(out.rect.origin.x, 0.f), y0 = std::max(out.rect.origin.y, 0.f);
    const float x1 = std::min(out.rect.origin.x + w, sheet.width),
                y1 = std::min(out.rect.origin.y + h, sheet.height);
    constexpr float kSlack = 0.5f; // exporters round
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        logf(LogLevel::Warning, "SpriteFrameCache: frame '%s' lies outside its %gx%g sheet; skipped",
             name.c_str(), sheet.width, sheet.height);
        return std::nullopt;
    }
    // Half a pixel too far right or down is let through uncut, so a frame ending at 100.4 on a
    // sheet 100 wide is unchanged. A negative origin gets no such allowance.
    if (out.rect.origin.x < 0 || out.rect.origin.y < 0 || out.rect.origin.x + w > sheet.width + kSlack ||
        out.rect.origin.y + h > sheet.height + kSlack) {
        // Only the part inside the sheet can be drawn; an upright frame keeps its place in the
        // untrimmed picture, so the cut part is simply missing.
        logf(LogLevel::Warning,
             "SpriteFrameCache: frame '%s' reaches outside its %gx%g sheet; only the part inside is used",
             name.c_str(), sheet.width, sheet.height);
        if (!out.rotated) {
            // The offset follows the centre of what is left. With x = -4 and w = 20 the part kept
            // is 0 to 16, its centre moves from 6 to 8, and the offset grows by 2; y is subtracted
            // the other way round because it points up.
            out.offset += Vec2((x0 + x1) / 2 - (out.rect.origin.x + w / 2),
                               (out.rect.origin.y + h / 2) - (y0 + y1) / 2);
            // Must come before the rectangle is cut, or the missing untrimmed size would be taken
            // from the smaller piece.
            if (out.source.width <= 0 || out.source.height <= 0) out.source = out.rect.size;
            out.rect = Rect(x0, y0, x1 - x0, y1 - y0);
        } else {
            // Sides are swapped back, since the rectangle holds the upright size while x and y
            // here are measured on the turned footprint.
            out.rect = Rect(x0, y0, y1 - y0, x1 - x0);
        }
    }
    if (out.source.width <= 0 || out.source.height <= 0) out.source = out.rect.size;
    return out;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _framesOfFile.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // An entry is left by a failed load too, so this also stops a second attempt at a broken sheet
    // until the entry is removed.
    if (isSpriteFramesWithFileLoaded(plist)) return;
    // A broken sheet is reported once, not once per element that asks for it.
    _framesOfFile[plist];
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(plist)) {
        logf(LogLevel::Warning, "SpriteFrameCache: sprite sheet '%s' not found", plist.c_str());
        return;
    }
    ValueMap dict = fu->getValueMapFromFile(plist);
    if (!dict.contains("frames")) {
        logf(LogLevel::Warning, "SpriteFrameCache: '%s' has no \"frames\" dictionary", plist.c_str());
        return;
    }
    std::string texturePath = textureFile;
    // A texture named by the caller is used as given. Otherwise the metadata names are tried
    // beside the plist, and if that file does not exist "ui/menu.plist" falls back to
    // "ui/menu.png".
    if (texturePath.empty()) {
        const ValueMap& meta = dict.at("metadata").asValueMap();
        std::string name = meta.at("realTextureFileName").asString();
        if (name.empty()) name = meta.at("textureFileName").asString();
        if (!name.empty()) texturePath = directoryOf(plist) + name;
        if (texturePath.empty() || !fu->isFileExist(texturePath)) {
            auto dot = plist.find_last_of('.');
            texturePath = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
        }
    }
    Texture* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        logf(LogLevel::Warning, "SpriteFrameCache: no texture '%s' for sprite sheet '%s'",
             texturePath.c_str(), plist.c_str());
        return;
    }
    // Set only around the call that adds frames: addSpriteFrame reads it to credit names to this
    // sheet, and clearing it keeps frames added by hand later out of the sheet's list.
    _loadingFile = plist;
    addSpriteFramesWithDictionary(dict, texture);
    _loadingFile.clear();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (!texture || isSpriteFramesWithFileLoaded(plist)) return;
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plist);
    if (!dict.contains("frames")) {
        logf(LogLevel::Warning, "SpriteFrameCache: '%s' is missing or has no \"frames\" dictionary",
             plist.c_str());
        return;
    }
    _loadingFile = plist;
    // The mark is made only after "frames" was found, so a plist that was missing is read again on
    // the next call.
    _framesOfFile[plist];
    addSpriteFramesWithDictionary(dict, texture);
    _loadingFile.clear();
}

int SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture* texture) {
    if (!texture) return 0;
    const ValueMap& frames = dictionary.at("frames").asValueMap();
    const ValueMap& meta = dictionary.at("metadata").asValueMap();
    // A sheet that states no format is read as format 0.
    const int format = meta.contains("format") ? meta.at("format").asInt() : 0;
    if (format < 0 || format > 3) {
        logf(LogLevel::Warning, "SpriteFrameCache: sprite sheet format %d is not supported", format);
        return 0;
    }
    // The file counts pixels; frames count design units.
    const float toUnits = 1.f / texture->getContentScale();
    const Size sheet(static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh()));
    int added = 0;
    for (const auto& [name, value] : frames) {
        std::optional<SheetFrame> read = readSheetFrame(name, value.asValueMap(), format, sheet);
        if (!read) continue;
        Rect units(read->rect.origin * toUnits, read->rect.size * toUnits);
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, units, read->rotated,
                                                            read->offset * toUnits, read->source * toUnits);
        if (!frame) continue;
        frame->setPolygon(std::move(read->polygon));
        addSpriteFrame(frame, name);
        for (const std::string& a : read->aliases)
            if (a != name) _aliases[a] = name;
        ++added;
    }
    return added;
}

std::vector<std::string> SpriteFrameCache::getAliasesOf(const std::string& frameName) const {
    std::vector<std::string> out;
    // Aliases are stored from alias to frame, so the reverse question scans them all; sorting
    // makes the answer independent of the hash map's order.
    for (const auto& [alias, target] : _aliases)
        if (target == frameName) out.push_back(alias);
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    setRetained(_frames[name], frame);
    if (!_loadingFile.empty()) _framesOfFile[_loadingFile].push_back(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    // A real frame name wins over an alias of the same spelling, and an alias is followed one step
    // only. An alias whose frame was removed gives null. The caller gets no reference of its own.
    auto it = _frames.find(name);
    if (it != _frames.end()) return it->second;
    auto alias = _aliases.find(name);
    if (alias == _aliases.end()) return nullptr;
    it = _frames.find(alias->second);
    return it != _frames.end() ? it->second : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // Only real names match, not aliases. The name stays in _aliases and _framesOfFile; lookups
    // there tolerate a frame that is gone, and the alias works again if a frame of that name
    // returns.
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfFile.find(plist);
    if (it == _framesOfFile.end()) return;
    // Only _frames changes in this loop, so the iterator and the list being walked stay valid.
    // Erasing the entry afterwards lets the sheet be loaded anew.
    for (const std::string& name : it->second)
        removeSpriteFrameByName(name);
    _framesOfFile.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the cache's own reference, so no one else is holding the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
    // Files whose frames are gone may be loaded again.
    for (auto it = _framesOfFile.begin(); it != _framesOfFile.end();) {
        // One surviving frame is enough to keep the file marked as loaded. A file with an empty
        // list, such as one that failed to load, loses its mark here and may be tried again.
        bool any = false;
        for (const std::string& n : it->second)
            any = any || _frames.count(n);
        it = any ? std::next(it) : _framesOfFile.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // Each reference is released before the map that holds the pointers is cleared; the destructor
    // relies on this too.
    for (auto& [name, frame] : _frames)
        frame->release();
    _frames.clear();
    _aliases.clear();
    _framesOfFile.clear();
}

} // namespace engine
