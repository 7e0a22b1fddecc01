// korvo-tool skeleton JSON ATLAS: what the game's runtime makes of a skeleton and its atlas:
// bones, slots (with the regions their attachments find or miss) and animations with their
// durations. Parts of an export the runtime skips are reported on stderr.
#include "Commands.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace korvotool {

using Json = nlohmann::ordered_json;

// Returns 2 for wrong usage, 1 when a file is missing or does not parse, and 0 otherwise. The JSON
// is printed only after both files parsed, so a failure leaves stdout empty.
int runSkeleton(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: korvo-tool skeleton JSON ATLAS\n");
        return 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Both paths are tested before either is parsed, so a missing file is named as such and not as
    // a parse error.
    for (const std::string& path : args) {
        if (!files->isFileExist(path)) {
            std::fprintf(stderr, "korvo-tool skeleton: cannot read %s\n", path.c_str());
            return 1;
        }
    }
    std::string error;
    // The atlas, though the second argument, is parsed first because the skeleton's parser takes
    // it as an input.
    auto atlas = engine::Atlas::parse(files->getStringFromFile(args[1]), &error);
    if (!atlas) {
        std::fprintf(stderr, "korvo-tool skeleton: %s: %s\n", args[1].c_str(), error.c_str());
        return 1;
    }
    // The atlas is moved into a shared object here, so `atlas` must not be read after this call.
    auto data = engine::SkeletonData::parse(files->getStringFromFile(args[0]),
                                            std::make_shared<const engine::Atlas>(std::move(*atlas)), 1.f,
                                            &error, args[0]);
    if (!data) {
        std::fprintf(stderr, "korvo-tool skeleton: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    Json bones = Json::array(), slots = Json::array(), animations = Json::array();
    for (const engine::BoneData& b : data->bones) {
        Json bone = {{"name", b.name}};
        // A negative parent index means a root bone, written as null; others are written by the
        // parent's name.
        bone["parent"] = b.parent < 0 ? Json(nullptr) : Json(data->bones[b.parent].name);
        bone["x"] = b.x;
        bone["y"] = b.y;
        bone["rotation"] = b.rotation;
        bone["scaleX"] = b.scaleX;
        bone["scaleY"] = b.scaleY;
        bone["length"] = b.length;
        bones.push_back(bone);
    }
    for (const engine::SlotData& s : data->slots) {
        Json attachments = Json::array();
        // A region missing from the atlas only shows as "found": false; the command still returns
        // 0.
        for (const engine::RegionAttachment& a : s.attachments)
            attachments.push_back(
                {{"name", a.name}, {"region", a.region}, {"found", a.atlasRegion != nullptr}});
        slots.push_back({{"name", s.name},
                         {"bone", data->bones[s.bone].name},
                         {"attachment", s.attachment.empty() ? Json(nullptr) : Json(s.attachment)},
                         {"attachments", attachments}});
    }
    for (const engine::SkeletonClip& a : data->animations)
        animations.push_back({{"name", a.name}, {"duration", a.duration}});
    std::printf("%s\n", Json{{"bones", bones}, {"slots", slots}, {"animations", animations}}.dump(2).c_str());
    return 0;
}

} // namespace korvotool
