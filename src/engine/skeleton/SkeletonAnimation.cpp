/*
 * Loads a skeleton and its atlas through a cache shared by all nodes, then plays clips on the
 * result and draws the visible slots as textured quads. Playback calls only change the tracks and
 * mark the pose stale; posed() applies the tracks the next time something reads the skeleton. Code
 * that reads bone transforms or slot attachments therefore has to go through posed() first. Page
 * textures belong to the node, while the parsed data is shared and read-only.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// One cache entry. The page paths are kept beside the data because page names in an atlas are
// relative to the atlas's own folder, which the parsed data does not record.
struct CachedData {
    std::shared_ptr<const SkeletonData> data; // null: the files failed to load
    std::vector<std::string> pagePaths;
};

std::map<std::string, CachedData>& dataCache() {
    static std::map<std::string, CachedData> cache;
    return cache;
}

// Keeps the trailing slash so a file name can be appended directly: "art/hero.atlas" gives "art/",
// and a bare "hero.atlas" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

CachedData loadUncached(const std::string& json, const std::string& atlasName, float scale) {
    FileUtils* files = FileUtils::getInstance();
    std::string atlasPath = files->fullPathForFilename(atlasName);
    std::string jsonPath = files->fullPathForFilename(json);
    // When both files are missing, only the JSON name is logged.
    if (jsonPath.empty() || atlasPath.empty()) {
        logf(LogLevel::Warning, "skeleton: %s not found",
             jsonPath.empty() ? json.c_str() : atlasName.c_str());
        return {};
    }
    std::string error;
    auto atlas = Atlas::parse(files->getStringFromFile(atlasPath), &error);
    if (!atlas) {
        logf(LogLevel::Warning, "skeleton: atlas %s unreadable: %s", atlasName.c_str(), error.c_str());
        return {};
    }
    // The atlas must reach its final address before the skeleton is parsed, because attachments
    // keep raw pointers to its regions. The skeleton data shares ownership, which keeps those
    // pointers valid.
    auto shared = std::make_shared<const Atlas>(std::move(*atlas));
    auto data = SkeletonData::parse(files->getStringFromFile(jsonPath), shared, scale, &error, json);
    if (!data) {
        logf(LogLevel::Warning, "skeleton: %s unreadable: %s", json.c_str(), error.c_str());
        return {};
    }
    // One path per atlas page in page order, so AtlasRegion::page also indexes this list and the
    // textures made from it.
    CachedData out{data, {}};
    for (const AtlasPage& page : shared->pages)
        out.pagePaths.push_back(folderOf(atlasPath) + page.name);
    return out;
}

const CachedData& cachedLoad(const std::string& json, const std::string& atlas, float scale) {
    // The newline separators keep the pair "a", "bc" from producing the same key as "ab", "c". The
    // scale is part of the key because it is baked into the parsed positions and sizes.
    std::string key = json + '\n' + atlas + '\n' + std::to_string(scale);
    auto& cache = dataCache();
    auto it = cache.find(key);
    // Failures are stored too, so a broken file set is read and logged once until the cache is
    // purged. The returned reference stays valid while other entries are added, since std::map
    // does not move its elements.
    if (it == cache.end()) it = cache.emplace(key, loadUncached(json, atlas, scale)).first;
    return it->second;
}

uint8_t channel(float v) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

} // namespace

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    // Balances the retain() made for each loaded page in createWithFile().
    for (Texture* t : _pages)
        if (t) t->release();
}

std::shared_ptr<const SkeletonData> SkeletonAnimation::loadData(const std::string& json,
                                                                const std::string& atlas, float scale) {
    return cachedLoad(json, atlas, scale).data;
}

void SkeletonAnimation::purgeDataCache() {
    // Existing nodes keep working because they share ownership of their data; only references
    // returned by cachedLoad() end here.
    dataCache().clear();
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& json, const std::string& atlas,
                                                     float scale) {
    const CachedData& loaded = cachedLoad(json, atlas, scale);
    // Callers treat a skeleton they cannot load as absent (the hero then draws a plain skin).
    if (!loaded.data) return nullptr;
    SkeletonAnimation* node = createWithInit<SkeletonAnimation>();
    if (!node) return nullptr;
    node->initWithData(loaded.data);
    for (const std::string& page : loaded.pagePaths) {
        Texture* t = TextureCache::getInstance()->addImage(page);
        if (t) t->retain();
        // A null is stored as well, since dropping a missing page would shift the later ones away
        // from their atlas indices.
        node->_pages.push_back(t);
    }
    return node;
}

bool SkeletonAnimation::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return false;
    _data = std::move(data);
    _skeleton = std::make_unique<Skeleton>(_data);
    // Tracks were started with clips owned by the earlier data, so none may carry over to the new
    // skeleton.
    _state.clearTracks();
    return true;
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!_skeleton) return false;
    // The track is given a pointer into _data, so the clip lives as long as the node holds that
    // data.
    const SkeletonClip* anim = _data->findAnimation(name);
    if (!anim) {
        logf(LogLevel::Warning, "skeleton: no animation '%s'", name.c_str());
        return false;
    }
    if (!_state.setAnimation(track, anim, loop)) {
        logf(LogLevel::Warning, "skeleton: no track %d", track);
        return false;
    }
    applyPose();
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!_skeleton) return false;
    const SkeletonClip* anim = _data->findAnimation(name);
    if (!anim) {
        logf(LogLevel::Warning, "skeleton: no animation '%s'", name.c_str());
        return false;
    }
    if (!_state.addAnimation(track, anim, loop, delay)) {
        logf(LogLevel::Warning, "skeleton: no track %d", track);
        return false;
    }
    applyPose();
    return true;
}

void SkeletonAnimation::clearTracks() {
    _state.clearTracks();
    applyPose();
}

void SkeletonAnimation::clearTrack(int track) {
    _state.clearTrack(track);
    applyPose();
}

const TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    return _state.getCurrent(track);
}

void SkeletonAnimation::setCompleteListener(AnimationState::CompleteListener listener) {
    _state.setCompleteListener(std::move(listener));
}

// Brings the pose up to date at most once per change, however many readers ask for it. It is const
// so that bounds can be queried on a const node, which is why the stale flag is mutable. Returns
// null when no data was set.
Skeleton* SkeletonAnimation::posed() const {
    if (_skeleton && _poseStale) {
        _poseStale = false;
        _state.apply(*_skeleton);
    }
    return _skeleton.get();
}

void SkeletonAnimation::advance(float dt) {
    if (!_skeleton) return;
    _state.update(dt * _timeScale);
    applyPose();
}

void SkeletonAnimation::update(float dt) {
    advance(dt);
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    if (!posed()) return Rect::ZERO;
    // The first corner found seeds all four limits. Starting from zero instead would pull the
    // origin in: a region spanning x 10 to 20 would report 0 to 20.
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < _skeleton->getSlots().size(); ++i) {
        Vec2 c[4];
        if (!_skeleton->regionCorners(static_cast<int>(i), c)) continue;
        for (const Vec2& p : c) {
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect::ZERO;
}

// The caller must have checked that the slot has an attachment with an atlas region; both are
// dereferenced here without a test.
void SkeletonAnimation::uvFor(int slot, Vec2 out[4]) const {
    const AtlasRegion& r = *_skeleton->getSlots()[slot].attachment->atlasRegion;
    const AtlasPage& page = _data->atlas->pages[r.page];
    Texture* t = r.page < static_cast<int>(_pages.size()) ? _pages[r.page] : nullptr;
    // The loaded picture's real size wins over the size written in the atlas, which serves only
    // when there is no texture.
    float pw = t ? t->getPixelsWide() : page.width, ph = t ? t->getPixelsHigh() : page.height;
    if (pw <= 0 || ph <= 0) pw = ph = 1;
    // Picture corners (y down from its top-left) in the order bottom-left, bottom-right,
    // top-left, top-right, mapped into the page.
    const float w = r.width, h = r.height;
    const Vec2 corner[4] = {{0, h}, {w, h}, {0, 0}, {w, 0}};
    for (int i = 0; i < 4; ++i) {
        // A rotated region lies on its side in the page, taking h across and w down. With x 10, y
        // 20, w 30, h 40, the bottom-left corner (0, 40) maps to (50, 50) and the top-right (30,
        // 0) to (10, 20).
        Vec2 p = r.rotate ? Vec2(r.x + corner[i].y, r.y + w - corner[i].x)
                          : Vec2(r.x + corner[i].x, r.y + corner[i].y);
        out[i] = {p.x / pw, p.y / ph};
    }
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!posed()) return;
    const Color3B& tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;
    const auto& slots = _skeleton->getSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        if (!slot.attachment || !slot.attachment->atlasRegion) continue;
        Texture* page = _pages.size() > static_cast<size_t>(slot.attachment->atlasRegion->page)
                            ? _pages[slot.attachment->atlasRegion->page]
                            : nullptr;
        if (!page) continue;
        const Color4F& ac = slot.attachment->color;
        // Slot, attachment and node colours multiply. A slot alpha of 0.5 under a node opacity
        // factor of 0.5 gives 0.25, which is stored as 64.
        Color4B color(channel(slot.color.r * ac.r * tint.r / 255.f),
                      channel(slot.color.g * ac.g * tint.g / 255.f),
                      channel(slot.color.b * ac.b * tint.b / 255.f), channel(slot.color.a * ac.a * opacity));
        // Tested after rounding, so an alpha too faint to reach one byte step also skips the quad.
        if (color.a == 0) continue;
        Vec2 corners[4], uv[4];
        _skeleton->regionCorners(static_cast<int>(i), corners);
        uvFor(static_cast<int>(i), uv);
        renderer.drawQuad(page, _data->slots[i].additive ? BlendMode::ADDITIVE : BlendMode::ALPHA, transform,
                          corners, uv, color);
    }
}

} // namespace engine
