#pragma once
// One posed instance of a SkeletonData: the bones' current local values and world
// transforms, and each slot's colour and shown attachment. Skeleton space is y up with
// angles counter-clockwise; world here means the skeleton node's own space.
#include "engine/base/Types.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    AffineTransform world; // bone space -> skeleton space
};

struct Slot {
    Color4F color{1, 1, 1, 1};
    const RegionAttachment* attachment = nullptr;
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& getData() const { return *_data; }
    std::vector<Bone>& getBones() { return _bones; }
    const std::vector<Bone>& getBones() const { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot>& getSlots() const { return _slots; }
    // Null when there is no bone of that name.
    Bone* findBone(const std::string& name);

    void setToSetupPose();
    // Shows the attachment `name` of the slot; an empty name or one the skin lacks hides it.
    void setAttachment(int slot, const std::string& name);
    // From the bones' local values, parents first.
    void updateWorldTransform();

    // The four corners (bottom-left, bottom-right, top-left, top-right) of the slot's region
    // in skeleton space; false when the slot shows nothing.
    bool regionCorners(int slot, Vec2 out[4]) const;

  private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
};

} // namespace engine
