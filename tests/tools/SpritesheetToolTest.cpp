// korvo-tool spritesheet prints the frames the game's frame cache reads from a sheet.
#include "ToolRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using tooltest::runTool;

namespace {

const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>b.png</key><dict>
    <key>frame</key><string>{{10,2},{20,30}}</string>
    <key>offset</key><string>{1,-2}</string>
    <key>rotated</key><true/>
    <key>sourceColorRect</key><string>{{0,0},{20,30}}</string>
    <key>sourceSize</key><string>{24,34}</string>
  </dict>
  <key>a.png</key><dict>
    <key>frame</key><string>{{0,0},{8,8}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{8,8}}</string>
    <key>sourceSize</key><string>{8,8}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>size</key><string>{64,64}</string>
  <key>textureFileName</key><string>sheet.png</string>
</dict>
</dict></plist>)";

} // namespace

TEST(SpritesheetTool, PrintsFramesInFileOrder) {
    std::string path = tooltest::scratchDir() + "sheet.plist";
    std::ofstream(path) << kSheet;
    auto run = runTool({"spritesheet", path});
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(j["texture"], "sheet.png");
    ASSERT_EQ(j["frames"].size(), 2u);
    const auto& b = j["frames"][0];
    EXPECT_EQ(b["name"], "b.png");
    EXPECT_EQ(b["rect"], nlohmann::ordered_json::parse("[10,2,20,30]"));
    EXPECT_EQ(b["rotated"], true);
    EXPECT_EQ(b["offset"], nlohmann::ordered_json::parse("[1,-2]"));
    EXPECT_EQ(b["originalSize"], nlohmann::ordered_json::parse("[24,34]"));
    EXPECT_EQ(j["frames"][1]["name"], "a.png");
}

TEST(SpritesheetTool, UnreadableFilesGiveOneErrorLineAndStatusOne) {
    std::string dir = tooltest::scratchDir();
    std::ofstream(dir + "notsheet.plist") << "<plist><dict><key>x</key><integer>1</integer></dict></plist>";
    std::ofstream(dir + "broken.plist") << "<plist><dict><key>frames";
    for (const std::string& path :
         {std::string("/no/such.plist"), dir + "notsheet.plist", dir + "broken.plist"}) {
        auto run = runTool({"spritesheet", path});
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}
