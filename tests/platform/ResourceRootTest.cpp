/*
 * Checks the order in which chooseResourceRoot picks a folder: the one given, then share/korvo
 * next to the program's folder if it holds res, and last the build's own. Real folders are made
 * because the choice depends on what exists on disk.
 */
#include "platform/ResourceRoot.h"

#include "support/Sandbox.h"

#include <filesystem>

namespace {

class ResourceRootTest : public korvo::test::Sandbox {};

TEST_F(ResourceRootTest, InstalledTreeBesideTheProgramComesBeforeTheBuildsOwn) {
    const std::string prefix = makeTempDir("prefix");
    std::filesystem::create_directories(prefix + "bin");
    const std::string bare = makeTempDir("bare");
    std::filesystem::create_directories(bare + "bin");
    std::filesystem::create_directories(bare + "share/korvo"); // no res/ in it
    std::filesystem::create_directories(prefix + "share/korvo/res");
    // The results are compared as text, so the expected path is normalised to have one spelling,
    // whether or not the program's folder ends in a slash.
    const std::string installed = (std::filesystem::path(prefix) / "share/korvo").lexically_normal().string();

    struct Case {
        const char* what;
        std::string given, programDir, expected;
    } cases[] = {
        {"--res-dir wins", "/given", prefix + "bin/", "/given"},
        {"installed tree", "", prefix + "bin/", installed},
        {"installed tree, no trailing slash", "", prefix + "bin", installed},
        {"share/korvo without res/", "", bare + "bin/", "/built"},
        {"program folder unknown", "", "", "/built"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::chooseResourceRoot(c.given, c.programDir, "/built"), c.expected) << c.what;
}

} // namespace
