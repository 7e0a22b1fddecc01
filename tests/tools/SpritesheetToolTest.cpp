// korvo-tool spritesheet prints the frames the game's frame cache reads from a sheet.
#include "ToolRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using tooltest::runTool;

namespace {

// b.png stands before a.png, so a reader that sorts by name gives itself away. Its offset,
// rotation and source size all differ from the plain a.png, so mixed-up fields or frames change a
// checked value.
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
    // The temporary stream closes at the end of this statement, so the whole sheet is on disk
    // before the tool starts.
    std::ofstream(path) << kSheet;
    auto run = runTool({"spritesheet", path});
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(j["texture"], "sheet.png");
    ASSERT_EQ(j["frames"].size(), 2u);
    const auto& b = j["frames"][0];
    EXPECT_EQ(b["name"], "b.png");
    // The frame is rotated, yet its rect is expected as the plist writes it, 20 by 30, with width
    // and height not swapped.
    EXPECT_EQ(b["rect"], nlohmann::ordered_json::parse("[10,2,20,30]"));
    EXPECT_EQ(b["rotated"], true);
    EXPECT_EQ(b["offset"], nlohmann::ordered_json::parse("[1,-2]"));
    EXPECT_EQ(b["originalSize"], nlohmann::ordered_json::parse("[24,34]"));
    EXPECT_EQ(j["frames"][1]["name"], "a.png");
}

// The three paths fail at different depths: one cannot be opened, one is well-formed but has no
// frames, one breaks off inside a key. They must end alike, with status 1 and the path in the
// message.
TEST(SpritesheetTool, UnreadableFilesGiveOneErrorLineAndStatusOne) {
    std::string dir = tooltest::scratchDir();
    std::ofstream(dir + "notsheet.plist") << "<plist><dict><key>x</key><integer>1</integer></dict></plist>";
    std::ofstream(dir + "broken.plist") << "<plist><dict><key>frames";
    for (const std::string& path :
         {std::string("/no/such.plist"), dir + "notsheet.plist", dir + "broken.plist"}) {
        auto run = runTool({"spritesheet", path});
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
        // Counting newlines rejects a silent failure as well as a second line of report.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A format-3 sheet as exporters write it: format-2 key names in one frame, aliases, an outline,
// a frame reaching past the declared size; its picture is not there.
const char* kExportedSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>old-names.png</key><dict>
    <key>frame</key><string>{{0,0},{8,8}}</string>
    <key>offset</key><string>{0.5,0}</string>
    <key>rotated</key><true/>
    <key>sourceSize</key><string>{10,8}</string>
  </dict>
  <key>outlined.png</key><dict>
    <key>aliases</key><array><string>twin.png</string></array>
    <key>spriteOffset</key><string>{0,0}</string>
    <key>spriteSize</key><string>{16,16}</string>
    <key>spriteSourceSize</key><string>{16,16}</string>
    <key>textureRect</key><string>{{16,0},{16,16}}</string>
    <key>textureRotated</key><false/>
    <key>triangles</key><string>0 1 2</string>
    <key>vertices</key><string>0 0 16 0 0 16</string>
    <key>verticesUV</key><string>16 0 32 0 16 16</string>
  </dict>
  <key>past-the-edge.png</key><dict>
    <key>textureRect</key><string>{{28,20},{8,8}}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>3</integer>
  <key>size</key><string>{32,24}</string>
  <key>textureFileName</key><string>gone.png</string>
</dict>
</dict></plist>)";

// A missing picture and a frame past the edge are only warnings, so the status stays 0. The last
// frame starts at 28,20 on a 32x24 sheet, so its 8x8 is cut to 32-28 = 4 by 24-20 = 4. The centre
// of the kept part lies 2 left of and 2 above the full frame's centre, hence the offset [-2,2]
// with y up, while the original size stays 8x8.
TEST(SpritesheetTool, ReadsWhatExportersWriteOneFrameALineWithoutItsPicture) {
    std::string path = tooltest::scratchDir() + "exported.plist";
    std::ofstream(path) << kExportedSheet;
    auto run = runTool({"spritesheet", path});
    ASSERT_EQ(run.status, 0) << run.err;
    // The raw text is compared, not parsed JSON, so indentation, key order, number format (0.5 but
    // 0) and the final newline are all fixed. Keys such as aliases and triangles appear just for
    // the frame that has them.
    EXPECT_EQ(run.out, R"({
  "texture": "gone.png",
  "frames": [
    {"name":"old-names.png","rect":[0,0,8,8],"rotated":true,"offset":[0.5,0],"originalSize":[10,8]},
    {"name":"outlined.png","rect":[16,0,16,16],"rotated":false,"offset":[0,0],"originalSize":[16,16],"aliases":["twin.png"],"vertices":[0,0,16,0,0,16],"verticesUV":[16,0,32,0,16,16],"triangles":[0,1,2]},
    {"name":"past-the-edge.png","rect":[28,20,4,4],"rotated":false,"offset":[-2,2],"originalSize":[8,8]}
  ]
}
)");
    // One line for the missing picture and one for the cut frame: the alias, the outline and the
    // old key names must pass without a warning.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    EXPECT_NE(run.err.find("gone.png is missing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("'past-the-edge.png' reaches outside its 32x24 sheet"), std::string::npos)
        << run.err;
    EXPECT_EQ(runTool({"spritesheet", path}).out, run.out) << "the same file prints the same text";
}
