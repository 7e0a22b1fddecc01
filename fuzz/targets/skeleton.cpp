// Skeleton files with their atlas: the input is the atlas text, a NUL byte and the skeleton's
// JSON (without a NUL, all of it is JSON over the shipped effect's atlas). What loads is posed
// and animated for a second.
#include "FuzzSupport.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/FileUtils.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static std::shared_ptr<const engine::Atlas> shipped = [] {
        fuzzsupport::quietLog();
        engine::FileUtils::getInstance()->setResourceRoot(fuzzsupport::resourceRoot());
        auto atlas = engine::Atlas::parse(
            engine::FileUtils::getInstance()->getStringFromFile("res/ipad/effects/effectArrow.atlas"));
        return atlas ? std::make_shared<const engine::Atlas>(std::move(*atlas)) : nullptr;
    }();
    const std::string input = fuzzsupport::bytesAsString(data, size);
    std::shared_ptr<const engine::Atlas> atlas = shipped;
    std::string json = input;
    if (const auto nul = input.find('\0'); nul != std::string::npos) {
        auto own = engine::Atlas::parse(input.substr(0, nul));
        if (!own) return 0;
        atlas = std::make_shared<const engine::Atlas>(std::move(*own));
        json = input.substr(nul + 1);
    }
    if (!atlas) return 0;
    std::shared_ptr<engine::SkeletonData> skeleton = engine::SkeletonData::parse(json, atlas, 0.5f);
    if (!skeleton) return 0;
    engine::Skeleton pose(skeleton);
    pose.setToSetupPose();
    pose.updateWorldTransform();
    engine::Vec2 corners[4];
    for (std::size_t slot = 0; slot < pose.getSlots().size(); ++slot)
        pose.regionCorners(static_cast<int>(slot), corners);
    for (const engine::SkeletonClip& clip : skeleton->animations) {
        engine::AnimationState state;
        state.setAnimation(0, &clip, true);
        for (int frame = 0; frame < 60; ++frame) {
            state.update(1.f / 60);
            state.apply(pose);
            pose.updateWorldTransform();
        }
    }
    return 0;
}
