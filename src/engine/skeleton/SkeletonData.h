#pragma once
// What a skeleton file describes, after loading: set-up bones, slots and region attachments
// of the default skin, and animations made of keyed timelines. Positions and sizes are in
// skeleton units times the load scale, angles in degrees counter-clockwise (y up).
#include "engine/base/Types.h"
#include "engine/skeleton/Curve.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Atlas;
struct AtlasRegion;

struct BoneData {
    std::string name;
    int parent = -1; // index into bones, -1 for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct RegionAttachment {
    std::string name;   // the attachment's key in the skin
    std::string region; // atlas region shown
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color{1, 1, 1, 1};
    const AtlasRegion* atlasRegion = nullptr; // null: nothing drawn (region missing)
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color{1, 1, 1, 1};
    bool additive = false;                             // blend "additive"; every other blend draws normally
    std::string attachment;                            // set-up attachment, empty for none
    std::vector<RegionAttachment> attachments;         // of the default skin
    const RegionAttachment* setupAttachment = nullptr; // resolved at load

    const RegionAttachment* findAttachment(const std::string& name) const;
};

template <class V> struct Keyframe {
    float time = 0;
    V value{};
    Curve curve;
};

struct BoneTimelines {
    int bone = 0;
    std::vector<Keyframe<float>> rotate;   // degrees added to the set-up rotation
    std::vector<Keyframe<Vec2>> translate; // added to the set-up position
    std::vector<Keyframe<Vec2>> scale;     // multiplies the set-up scale
};

struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name; // nullopt hides the slot
    // What it shows, resolved at load: null when hidden or the skin lacks the name.
    const RegionAttachment* attachment = nullptr;
};

struct SlotTimelines {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<Keyframe<Color4F>> color;
};

struct SkeletonClip {
    std::string name;
    float duration = 0; // the last key of any timeline, seconds
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
};

struct SkeletonData {
    float width = 0, height = 0;
    std::vector<BoneData> bones; // parents before children
    std::vector<SlotData> slots; // in draw order
    std::vector<SkeletonClip> animations;
    std::shared_ptr<const Atlas> atlas;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const SkeletonClip* findAnimation(const std::string& name) const;

    // Reads the JSON text. Parts of real exports outside the supported subset are skipped
    // with one warning line per kind. Null with `error` set when the text is not a skeleton.
    // Region attachments are bound to `atlas` (may be null: nothing is bound).
    // `source` names the file in log lines.
    static std::shared_ptr<SkeletonData> parse(const std::string& json, std::shared_ptr<const Atlas> atlas,
                                               float scale, std::string* error = nullptr,
                                               const std::string& source = "skeleton");
};

} // namespace engine
