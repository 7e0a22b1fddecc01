// The source checks CI runs fail on a planted fault and pass a clean tree: includes that point
// the wrong way or round a loop, and a file .clang-format would change.
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using tooltest::runProgram;

namespace {

const std::string kChecks = std::string(KORVO_SOURCE_DIR) + "/tools/checks/";

// A source tree of (path, text) files in a fresh folder; returns the folder.
std::string plantTree(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string root = tooltest::scratchDir();
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        std::ofstream(root + path) << text;
    }
    return root;
}

// A small tree whose includes all point the right way.
std::vector<std::pair<std::string, std::string>> cleanTree() {
    return {
        {"engine/base/Ref.h", "#pragma once\n"},
        {"engine/render/Sprite.h", "#pragma once\n#include \"engine/base/Ref.h\"\n"},
        {"game/GameManager.h", "#pragma once\n#include \"engine/render/Sprite.h\"\n"},
        {"services/SoundManager.cpp", "#include \"game/GameManager.h\"\n"},
        {"platform/DesktopHost.cpp", "#include \"game/GameManager.h\"\n"},
        {"app/AppDelegate.cpp", "#include \"platform/DesktopHost.h\"\n#include \"game/GameManager.h\"\n"},
        {"platform/DesktopHost.h", "#pragma once\n"},
        {"platform/main/DesktopMain.cpp", "#include \"app/AppDelegate.h\"\n"},
        {"app/AppDelegate.h", "#pragma once\n"},
    };
}

TEST(SourceChecks, DependencyCheckPassesACleanTreeAndNamesEachWrongInclude) {
    EXPECT_EQ(runProgram(kChecks + "check-deps", {plantTree(cleanTree())}).status, 0);

    struct Case {
        const char* path;
        const char* text;
        const char* named; // what the complaint must mention
    };
    const Case cases[] = {
        {"engine/base/Director.cpp", "#include \"game/GameManager.h\"\n", "engine/base/Director.cpp:1"},
        {"play/HeroNode.cpp", "\n#include \"platform/DesktopHost.h\"\n", "play/HeroNode.cpp:2"},
        {"elements/Star.cpp", "#include \"app/AppDelegate.h\"\n", "elements/Star.cpp:1"},
        // The engine's render library and its physics library leaning on each other.
        {"engine/render/Draw.cpp", "#include \"engine/physics/Body.h\"\n",
         "engine/physics <-> engine/render"},
    };
    for (const Case& c : cases) {
        auto tree = cleanTree();
        tree.emplace_back(c.path, c.text);
        tree.emplace_back("engine/physics/Body.h", "#pragma once\n#include \"engine/render/Sprite.h\"\n");
        const auto run = runProgram(kChecks + "check-deps", {plantTree(tree)});
        EXPECT_EQ(run.status, 1) << c.path;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(SourceChecks, FormatCheckFailsOnAFileClangFormatWouldChange) {
    const std::string root = plantTree(
        {{"good.cpp", "int main() {\n    return 0;\n}\n"}, {"bad.cpp", "int  main( ){return 0;}\n"}});
    EXPECT_EQ(runProgram(kChecks + "check-format", {root + "good.cpp"}).status, 0);
    const auto run = runProgram(kChecks + "check-format", {root + "good.cpp", root + "bad.cpp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bad.cpp"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("good.cpp"), std::string::npos) << run.err;
}

} // namespace
