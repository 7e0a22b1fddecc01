#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Reads the numbers of "{{x,y},{w,h}}" or "{x,y}" in order; missing ones are 0.
std::vector<float> numbersIn(const std::string& text, std::size_t wanted) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p && out.size() < wanted) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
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

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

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
    _framesOfFile[plist];
    addSpriteFramesWithDictionary(dict, texture);
    _loadingFile.clear();
}

int SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture* texture) {
    if (!texture) return 0;
    const ValueMap& frames = dictionary.at("frames").asValueMap();
    const ValueMap& meta = dictionary.at("metadata").asValueMap();
    const int format = meta.contains("format") ? meta.at("format").asInt() : 0;
    if (format < 0 || format > 3) {
        logf(LogLevel::Warning, "SpriteFrameCache: sprite sheet format %d is not supported", format);
        return 0;
    }
    // The file counts pixels; frames count design units.
    const float toUnits = 1.f / texture->getContentScale();
    int added = 0;
    for (const auto& [name, value] : frames) {
        const ValueMap& f = value.asValueMap();
        Rect rect;
        Vec2 offset;
        Size source;
        bool rotated = false;
        if (format == 0) {
            rect = Rect(f.at("x").asFloat(), f.at("y").asFloat(), f.at("width").asFloat(),
                        f.at("height").asFloat());
            offset = Vec2(f.at("offsetX").asFloat(), f.at("offsetY").asFloat());
            source = Size(f.at("originalWidth").asFloat(), f.at("originalHeight").asFloat());
        } else if (format == 1 || format == 2) {
            rect = rectFrom(f.at("frame"));
            offset = pointFrom(f.at("offset"));
            source = sizeFrom(f.at("sourceSize"));
            if (format == 2) rotated = f.at("rotated").asBool();
        } else {
            Size spriteSize = sizeFrom(f.at("spriteSize"));
            Rect textureRect = rectFrom(f.at("textureRect"));
            rect = Rect(textureRect.origin, spriteSize.width > 0 ? spriteSize : textureRect.size);
            offset = pointFrom(f.at("spriteOffset"));
            source = sizeFrom(f.at("spriteSourceSize"));
            rotated = f.at("textureRotated").asBool();
            for (const Value& alias : f.at("aliases").asValueVector()) {
                std::string a = alias.asString();
                if (!a.empty() && a != name) _aliases[a] = name;
            }
        }
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            logf(LogLevel::Warning, "SpriteFrameCache: frame '%s' has no area; skipped", name.c_str());
            continue;
        }
        // A frame that reaches outside the texture would sample garbage; keep it out.
        const float w = rotated ? rect.size.height : rect.size.width;
        const float h = rotated ? rect.size.width : rect.size.height;
        if (rect.origin.x < 0 || rect.origin.y < 0 || rect.origin.x + w > texture->getPixelsWide() + 0.5f ||
            rect.origin.y + h > texture->getPixelsHigh() + 0.5f) {
            logf(LogLevel::Warning, "SpriteFrameCache: frame '%s' lies outside its texture; skipped",
                 name.c_str());
            continue;
        }
        if (source.width <= 0 || source.height <= 0) source = rect.size;
        Rect units(rect.origin * toUnits, rect.size * toUnits);
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, units, rotated, offset * toUnits, source * toUnits);
        if (!frame) continue;
        addSpriteFrame(frame, name);
        ++added;
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    setRetained(_frames[name], frame);
    if (!_loadingFile.empty()) _framesOfFile[_loadingFile].push_back(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it != _frames.end()) return it->second;
    auto alias = _aliases.find(name);
    if (alias == _aliases.end()) return nullptr;
    it = _frames.find(alias->second);
    return it != _frames.end() ? it->second : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfFile.find(plist);
    if (it == _framesOfFile.end()) return;
    for (const std::string& name : it->second)
        removeSpriteFrameByName(name);
    _framesOfFile.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
    // Files whose frames are gone may be loaded again.
    for (auto it = _framesOfFile.begin(); it != _framesOfFile.end();) {
        bool any = false;
        for (const std::string& n : it->second)
            any = any || _frames.count(n);
        it = any ? std::next(it) : _framesOfFile.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames)
        frame->release();
    _frames.clear();
    _aliases.clear();
    _framesOfFile.clear();
}

} // namespace engine
