// Every skeleton the game loads, as the generator made it, through the runtime: both files
// found, every region bound, every animation the game plays present and of some length.
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

TEST(SkeletonAssetsTest, EveryManifestSkeletonLoadsWithItsAnimations) {
    const std::string res = std::string(KORVO_TEST_RES_DIR) + "/res";
    // The resources are generated, so a tree in which that step has not run skips the test instead
    // of failing it.
    if (!std::filesystem::exists(res + "/json")) GTEST_SKIP() << "no generated resources in " << res;
    FileUtils* files = FileUtils::getInstance();
    std::string oldRoot = files->getResourceRoot();
    auto oldPaths = files->getSearchPaths();
    files->setResourceRoot(KORVO_TEST_RES_DIR);
    std::vector<std::string> warnings;
    // The sink writes to a local vector by reference, so it has to be taken out again before this
    // function returns.
    setLogSink([&](LogLevel level, const std::string& l) {
        if (level >= LogLevel::Warning) warnings.push_back(l);
    });
    std::ifstream manifest(std::string(KORVO_SOURCE_DIR) + "/assets/manifest.txt");
    int checked = 0;
    for (std::string line; std::getline(manifest, line);) {
        // rfind with position 0 matches at the start of the line and nowhere else. The prefix is
        // 10 characters long, hence the substr(10) below.
        if (line.rfind("skeleton: ", 0) != 0) continue;
        std::istringstream in(line.substr(10));
        std::string json, atlas, animsWord, anims;
        in >> json >> atlas >> animsWord >> anims;
        for (const char* folder : {"res/ipad", "res/ipadhd"}) {
            files->setSearchPaths({folder, ""});
            // The same two names are loaded once per folder, and without the purge the second
            // round could be handed the first one's data.
            SkeletonAnimation::purgeDataCache();
            auto data = SkeletonAnimation::loadData(json, atlas, 0.5f);
            ASSERT_TRUE(data) << json << " with " << folder << "/" << atlas;
            for (const SlotData& slot : data->slots)
                for (const RegionAttachment& a : slot.attachments)
                    EXPECT_TRUE(a.atlasRegion) << json << ": region " << a.region << " missing in " << atlas;
            std::stringstream names(anims);
            for (std::string name; std::getline(names, name, ',');) {
                const SkeletonClip* anim = data->findAnimation(name);
                ASSERT_TRUE(anim) << json << " lacks " << name;
                EXPECT_GT(anim->duration, 0.f) << json << " " << name;
            }
        }
        ++checked;
    }
    setLogSink({});
    SkeletonAnimation::purgeDataCache();
    files->setSearchPaths(oldPaths);
    files->setResourceRoot(oldRoot);
    // If the manifest could not be opened, the loop would not run at all and the checks in it
    // would pass unseen.
    EXPECT_GT(checked, 10);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}
