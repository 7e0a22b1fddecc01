/*
 * Holds one changing pose over shared, constant skeleton data. Bones and slots lie in the same
 * order as in the data, so one index serves both. Local values are set first, updateWorldTransform
 * then turns them into world transforms, and regionCorners reads those; after a change to a bone
 * its corners are out of date until that update has run.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/skeleton/Atlas.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Rotation (degrees counter-clockwise), scale, then translation.
AffineTransform localTransform(float x, float y, float rotation, float sx, float sy) {
    // With a rotation of 90 and sx 2, the point (1, 0) lands at (0, 2) before the translation.
    float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

} // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)), _bones(_data->bones.size()), _slots(_data->slots.size()) {
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = _data->findBone(name);
    return i < 0 ? nullptr : &_bones[i];
}

void Skeleton::setToSetupPose() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const BoneData& d = _data->bones[i];
        Bone& b = _bones[i];
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].color = _data->slots[i].color;
        _slots[i].attachment = _data->slots[i].setupAttachment;
    }
}

void Skeleton::setAttachment(int slot, const std::string& name) {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return;
    // An empty name empties the slot.
    _slots[slot].attachment = name.empty() ? nullptr : _data->slots[slot].findAttachment(name);
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        AffineTransform local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        int parent = _data->bones[i].parent;
        // Uses the parent's world transform from this same pass, so parents must come before their
        // children in the data.
        b.world = parent < 0 ? local : local.concat(_bones[parent].world);
    }
}

bool Skeleton::regionCorners(int slot, Vec2 out[4]) const {
    const RegionAttachment* att = _slots[slot].attachment;
    // An empty slot gives false and leaves `out` untouched.
    if (!att) return false;
    // The packed pixels may be a whitespace-stripped part of the original picture.
    float left = -att->width / 2, bottom = -att->height / 2, right = -left, top = -bottom;
    if (const AtlasRegion* r = att->atlasRegion; r && r->originalWidth > 0 && r->originalHeight > 0) {
        // Units per original pixel. A width of 100 for 50 original pixels gives 2, so an offset of
        // 5 and 30 packed pixels run from -40 to 20.
        float ux = att->width / r->originalWidth, uy = att->height / r->originalHeight;
        left += r->offsetX * ux;
        bottom += r->offsetY * uy;
        right = left + r->width * ux;
        top = bottom + r->height * uy;
    }
    AffineTransform toSkeleton = localTransform(att->x, att->y, att->rotation, att->scaleX, att->scaleY)
                                     .concat(_bones[_data->slots[slot].bone].world);
    // The corners go bottom left, bottom right, top left, top right, not round the edge.
    out[0] = toSkeleton.apply({left, bottom});
    out[1] = toSkeleton.apply({right, bottom});
    out[2] = toSkeleton.apply({left, top});
    out[3] = toSkeleton.apply({right, top});
    return true;
}

} // namespace engine
