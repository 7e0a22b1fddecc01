// korvo-tool atlas and skeleton summarise what the runtime reads from an export.
#include "ToolRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using tooltest::runTool;

namespace {

// Laid out as the usual editors export them: a hash and version, colours on bones, the
// newer skins array, a mesh, an event, split Bézier curves, two atlas pages.
const char* kExport = R"({
"skeleton": { "hash": "q3Vd2", "x": -40, "y": -2, "width": 80, "height": 90, "images": "./images/", "audio": "" },
"bones": [
  { "name": "root" },
  { "name": "hip", "parent": "root", "y": 40, "color": "ff0000ff" },
  { "name": "head", "parent": "hip", "length": 30, "rotation": 90, "x": 1.5, "y": 20.25 }
],
"slots": [
  { "name": "torso", "bone": "hip", "attachment": "torso" },
  { "name": "face", "bone": "head", "attachment": "face" },
  { "name": "cape", "bone": "hip", "attachment": "cape" }
],
"skins": [ { "name": "default", "attachments": {
  "torso": { "torso": { "x": 2, "width": 40, "height": 50 } },
  "face": { "face": { "path": "head/face", "width": 30, "height": 30 }, "blink": { "path": "head/blink", "width": 30, "height": 30 } },
  "cape": { "cape": { "type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,2], "vertices": [0,0,1,0,1,1], "hull": 3 } }
} } ],
"events": { "footstep": {} },
"animations": {
  "walk": {
    "bones": { "hip": { "translate": [ { "y": 2, "curve": 0.25, "c3": 0.75 }, { "time": 0.4, "y": -2, "curve": 0.25, "c3": 0.75 }, { "time": 0.8333, "y": 2 } ] } },
    "events": [ { "time": 0.4, "name": "footstep" } ]
  },
  "blink": {
    "slots": { "face": { "attachment": [ { "time": 1.2, "name": "blink" }, { "time": 1.3, "name": "face" } ] } }
  }
}
})";

// Two pages, the second starting after a blank line. The torso is rotated and trimmed: 40 by 50
// packed from 44 by 52, at offset 2, 1. There is no head/blink region, though the export names
// one, so the skeleton test can see how a missing region is reported.
const char* kAtlas = R"(
hero.png
size: 128,128
format: RGBA8888
filter: Linear,Linear
repeat: none
torso
  rotate: true
  xy: 2, 2
  size: 40, 50
  orig: 44, 52
  offset: 2, 1
  index: -1

hero2.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
head/face
  rotate: false
  xy: 0, 0
  size: 30, 30
  orig: 30, 30
  offset: 0, 0
  index: -1
)";

// The folder is made once and shared by all tests here, so writing a name again replaces the file.
// The temporary stream closes at the end of its statement, so the file is complete before its path
// reaches the tool.
std::string write(const std::string& name, const char* text) {
    static const std::string dir = tooltest::scratchDir();
    std::ofstream(dir + name, std::ios::binary) << text;
    return dir + name;
}

} // namespace

TEST(SkeletonTool, SummarisesARealExportLayout) {
    auto run = runTool({"skeleton", write("hero.json", kExport), write("hero.atlas", kAtlas)});
    // The mesh and the event in the export are unsupported, yet they only cause warnings and the
    // run still succeeds.
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::ordered_json::parse(run.out);
    // An assertion, not an expectation, because the lines below index into the array.
    ASSERT_EQ(j["bones"].size(), 3u);
    EXPECT_EQ(j["bones"][2]["name"], "head");
    EXPECT_EQ(j["bones"][2]["parent"], "hip");
    EXPECT_DOUBLE_EQ(j["bones"][2]["y"].get<double>(), 20.25);
    EXPECT_TRUE(j["bones"][0]["parent"].is_null());
    ASSERT_EQ(j["slots"].size(), 3u);
    EXPECT_EQ(j["slots"][1]["attachment"], "face");
    // The region comes from the attachment's path, "head/face", not from its name, "face".
    EXPECT_EQ(j["slots"][1]["attachments"][0]["region"], "head/face");
    // An attachment without a region stays in the list, marked as not found, rather than being
    // dropped.
    EXPECT_EQ(j["slots"][1]["attachments"][1]["found"], false) << "head/blink is not in the atlas";
    // Only the attachment goes; the cape slot itself is still among the three counted above.
    EXPECT_TRUE(j["slots"][2]["attachments"].empty()) << "the mesh is skipped";
    ASSERT_EQ(j["animations"].size(), 2u);
    EXPECT_EQ(j["animations"][0]["name"], "walk") << "file order";
    // The duration is the time of the last key: 0.8333 for walk, whose event at 0.4 comes earlier,
    // and 1.3 for blink, whose keys are at 1.2 and 1.3. The tolerance allows for rounding.
    EXPECT_NEAR(j["animations"][0]["duration"].get<double>(), 0.8333, 1e-4);
    EXPECT_NEAR(j["animations"][1]["duration"].get<double>(), 1.3, 1e-5);
    // Warnings go to the error stream, which keeps the standard output parseable as JSON.
    EXPECT_NE(run.err.find("mesh attachments not supported"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("events not supported"), std::string::npos) << run.err;
}

TEST(SkeletonTool, AtlasPrintsPagesAndRegions) {
    auto run = runTool({"atlas", write("hero.atlas", kAtlas)});
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::ordered_json::parse(run.out);
    ASSERT_EQ(j["pages"].size(), 2u);
    EXPECT_EQ(j["pages"][1]["name"], "hero2.png");
    EXPECT_EQ(j["pages"][0]["size"], nlohmann::ordered_json::parse("[128,128]"));
    ASSERT_EQ(j["regions"].size(), 2u);
    EXPECT_EQ(j["regions"][0]["rotate"], true);
    // Both values come out as the atlas gives them, not swapped, although this region is rotated.
    EXPECT_EQ(j["regions"][0]["orig"], nlohmann::ordered_json::parse("[44,52]"));
    EXPECT_EQ(j["regions"][0]["offset"], nlohmann::ordered_json::parse("[2,1]"));
    // A region belongs to the page it is listed under, so head/face must not be put on the first
    // page.
    EXPECT_EQ(j["regions"][1]["page"], "hero2.png");
}

TEST(SkeletonTool, UnreadableFilesGiveOneErrorLineAndStatusOne) {
    // A good atlas, so that in the cases that pass it only the JSON file can be at fault.
    std::string atlas = write("ok.atlas", kAtlas);
    // Each case pairs arguments with the file the error must name. Besides absent files there is
    // an atlas that opens with a size line instead of a page name, and JSON whose array is closed
    // by a brace.
    struct Case {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"atlas", "/no/such.atlas"}, "/no/such.atlas"},
        {{"atlas", write("bad.atlas", "size: 1,2\n")}, "bad.atlas"},
        {{"skeleton", "/no/such.json", atlas}, "/no/such.json"},
        {{"skeleton", write("ok.json", kExport), "/no/such.atlas"}, "/no/such.atlas"},
        {{"skeleton", write("bad.json", "{\"bones\": [}"), atlas}, "bad.json"},
    };
    for (const Case& c : cases) {
        auto run = runTool(c.args);
        EXPECT_EQ(run.status, 1) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // Exactly one newline, so the failure is reported once and without extra warnings.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    // One file where two are needed is a usage error, so the status is 2 even though the atlas
    // itself is readable.
    EXPECT_EQ(runTool({"skeleton", atlas}).status, 2);
}
