// Loading skeleton JSON: the documented subset, the newer export layout, the parts real
// exports carry that are skipped, and files that cannot be skeletons.
#include "engine/skeleton/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Atlas.h"

#include "SkeletonFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Atlas;
using engine::SkeletonData;

namespace {

// Hands out the fixture atlas in the shared form that SkeletonData::parse takes. kAtlas has to
// parse, since the result is dereferenced at once.
std::shared_ptr<const Atlas> fixtureAtlas() {
    return std::make_shared<const Atlas>(*Atlas::parse(skeletontest::kAtlas));
}

// Collects log lines for as long as it lives. The sink keeps a pointer to this object, so the
// object must stay where it was built, and the destructor removes the sink before the lines go.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, const std::string& l) { lines.push_back(l); }, false);
    }
    ~LogCapture() { engine::setLogSink({}); }
    // Counts the lines that report the part as unsupported. Matching from the colon to "not
    // supported" keeps similar names apart: "bone shear" does not count a line about "bone shear
    // timelines". Each comparison adds 0 or 1.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(": " + part + " not supported") != std::string::npos;
        return n;
    }
};

} // namespace

TEST(SkeletonDataTest, FixtureLoadsWithDefaultsScaleAndBoundRegions) {
    auto data = SkeletonData::parse(skeletontest::kSkeleton, fixtureAtlas(), 0.5f);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are stored as indexes into the bone list, with -1 for a bone that has none.
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_EQ(data->bones[2].parent, 1);
    // Lengths are halved by the scale, 5 to 2.5 here and 10 to 5 below, while scaleX is a ratio
    // and keeps its default of 1.
    EXPECT_FLOAT_EQ(data->bones[1].y, 2.5f);
    EXPECT_FLOAT_EQ(data->bones[1].length, 5.f);
    EXPECT_FLOAT_EQ(data->bones[1].scaleX, 1.f);
    EXPECT_FLOAT_EQ(data->width, 20.f);
    ASSERT_EQ(data->slots.size(), 2u);
    // The last two digits of "ff000080" are the alpha: hexadecimal 80 is 128 out of 255.
    EXPECT_FLOAT_EQ(data->slots[1].color.a, 128 / 255.f);
    const auto* fist = data->slots[1].findAttachment("fist");
    ASSERT_TRUE(fist);
    EXPECT_EQ(fist->region, "hand") << "name picks the atlas region";
    EXPECT_TRUE(fist->atlasRegion);
    EXPECT_FLOAT_EQ(fist->width, 2.f);
    const auto* jump = data->findAnimation("Jump");
    ASSERT_TRUE(jump);
    EXPECT_FLOAT_EQ(jump->duration, 0.5f);
    EXPECT_FLOAT_EQ(jump->bones[0].translate[1].value.y, 10.f) << "translations scale too";
    EXPECT_EQ(jump->bones[0].translate[0].curve.type, engine::Curve::Type::Stepped);
    // A null name in the file is kept as an empty optional. It means that the slot shows nothing
    // from this key on.
    EXPECT_FALSE(jump->slots[0].attachment[0].name.has_value());
    // The length is the time of the latest key, and Wave's one key is at 0.
    EXPECT_FLOAT_EQ(data->findAnimation("Wave")->duration, 0.f);
}

TEST(SkeletonDataTest, NewerExportLayoutWithSkippedKindsStillPlays) {
    // Skins come as a list of named entries here instead of an object, and a curve is a number
    // with its other values in keys beside it. The bones, slots and animation also carry kinds
    // that the loader passes over.
    const char* json = R"({
      "skeleton": { "width": 10, "height": 10 },
      "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "shearX": 5, "inheritScale": false } ],
      "slots": [ { "name": "s", "bone": "b", "attachment": "body", "blend": "additive", "dark": "000000" },
                 { "name": "m", "bone": "b", "attachment": "mesh" } ],
      "ik": [ { "name": "ik1", "bones": ["b"], "target": "root" } ],
      "skins": [ { "name": "default", "attachments": {
                   "s": { "body": { "width": 16, "height": 16 } },
                   "m": { "mesh": { "type": "mesh", "uvs": [], "vertices": [] },
                          "clip": { "type": "clipping", "end": "s" } } } },
                 { "name": "red", "attachments": {} } ],
      "events": { "step": {} },
      "animations": { "Run": {
        "bones": { "b": { "rotate": [ { "angle": 10, "curve": 0.25, "c3": 0.75 }, { "time": 0.4, "angle": 20 } ],
                          "shear": [ { "time": 0.2 } ] },
                   "ghost": { "rotate": [ { "time": 0.1 } ] } },
        "slots": { "s": { "twoColor": [ { "time": 0.3 } ], "rgba": [ { "time": 0, "color": "ff000080" } ] } },
        "deform": { "default": { "m": { "mesh": [ { "time": 0.6 } ] } } },
        "events": [ { "time": 0.9, "name": "step" } ],
        "drawOrder": [ { "time": 0.7 } ]
      } }
    })";
    LogCapture log;
    auto data = SkeletonData::parse(json, fixtureAtlas(), 1.f, nullptr, "run.json");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->slots[0].additive);
    EXPECT_EQ(data->slots[0].findAttachment("body")->region, "body");
    // The slot has two attachments, a mesh and a clipping shape, and both are of skipped kinds, so
    // none remain.
    EXPECT_TRUE(data->slots[1].attachments.empty());
    const auto* run = data->findAnimation("Run");
    ASSERT_TRUE(run);
    // The event at 0.9 is the latest time of all. Of the keys that are kept, the last is at 0.4,
    // and going by that would cut the animation short.
    EXPECT_FLOAT_EQ(run->duration, 0.9f) << "skipped timelines still set the length";
    ASSERT_EQ(run->slots.size(), 1u);
    ASSERT_EQ(run->slots[0].color.size(), 1u) << "rgba keys are colour keys";
    EXPECT_FLOAT_EQ(run->slots[0].color[0].value.a, 128 / 255.f);
    // The entry for "ghost" names no bone of this skeleton and is dropped, which leaves the one
    // for "b".
    ASSERT_EQ(run->bones.size(), 1u);
    const auto& key = run->bones[0].rotate[0];
    EXPECT_EQ(key.curve.type, engine::Curve::Type::Bezier);
    // The key gives 0.25 as the curve and 0.75 as c3. The values it leaves out default to 0 for
    // the first y and 1 for the second.
    EXPECT_FLOAT_EQ(key.curve.cx1, 0.25f);
    EXPECT_FLOAT_EQ(key.curve.cy1, 0.f);
    EXPECT_FLOAT_EQ(key.curve.cx2, 0.75f);
    EXPECT_FLOAT_EQ(key.curve.cy2, 1.f);
    for (const char* kind :
         {"mesh attachments", "clipping attachments", "ik constraints", "events", "skins other than default",
          "bone shear", "two-colour tint", "deform timelines", "drawOrder timelines", "bone shear timelines",
          "slot twoColor timelines", "timelines of unknown bones"})
        EXPECT_EQ(log.count(kind), 1) << kind;
    // The name given to parse has to be in each line, so that a reader of the log can tell which
    // skeleton it is about.
    for (const auto& line : log.lines)
        EXPECT_NE(line.find("run.json"), std::string::npos) << line;
}

TEST(SkeletonDataTest, NotASkeletonGivesNullAndAReason) {
    // In order: no text, JSON that breaks off, a list at the top, no bones, a parent listed after
    // its child, and a slot on an unknown bone. The fifth shows that order counts: a parent has to
    // come before its children.
    const char* bad[] = {"",
                         "{",
                         "[1,2]",
                         "{\"bones\": []}",
                         R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})",
                         R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"nope"}]})"};
    for (const char* json : bad) {
        std::string error;
        EXPECT_FALSE(SkeletonData::parse(json, nullptr, 1.f, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

TEST(SkeletonDataTest, WrongTypesFallBackInsteadOfFailing) {
    // A string is not turned into a number, so x stays 0 and not 12, and a colour that is not
    // hexadecimal stays white. In the translate list the bare 1 is dropped, but the object with a
    // bad time is kept, which leaves one key. "B" is a number where an object belongs, so there is
    // no such animation.
    const char* json = R"({"bones":[{"name":"root","x":"12","rotation":null}],
      "slots":[{"name":"s","bone":"root","color":"zzzzzzzz","attachment":7}],
      "animations":{"A":{"bones":{"root":{"rotate":"x","translate":[1,{"time":"a","x":3}]}}},"B":5}})";
    auto data = SkeletonData::parse(json, nullptr, 1.f);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->bones[0].x, 0.f);
    EXPECT_FLOAT_EQ(data->slots[0].color.r, 1.f);
    EXPECT_TRUE(data->slots[0].attachment.empty());
    ASSERT_TRUE(data->findAnimation("A"));
    EXPECT_EQ(data->findAnimation("A")->bones[0].translate.size(), 1u);
    EXPECT_FALSE(data->findAnimation("B"));
}
