// The generated pictures, sprite sheets and skeletons of the play scene, the worlds' themes,
// the hero and its effects: every manifest entry of theirs exists at 1x and 2x with matching
// sizes, sheets and atlases pack without overlaps, and every skeleton loads and draws through
// the game's own runtime with each animation the game plays.
//
// Set KORVO_ART_PREVIEW to a folder to also get a PNG strip of every skeleton animation.
#include "DataFiles.h"

#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace assettest;

namespace {

// Index 0 is the 1x folder and index 1 the 2x folder. The frame size check multiplies by the index
// plus one, so the order matters. The trailing slash lets entry names be appended directly.
const char* kRes[2] = {"res/ipad/", "res/ipadhd/"};

// The menu group draws menus/, newMenus/, diamond/, editor/, the splash and the menu effects;
// everything else that is a picture, sheet or skeleton is drawn by the art groups tested here.
bool ownedByArt(const std::string& name) {
    // These are prefixes, and rfind with position 0 matches only at the start of the name.
    // "effects/blinkPlay" therefore excludes "effects/blinkPlay.atlas", but not a name that merely
    // contains it further in.
    for (const char* menu :
         {"menus/", "newMenus/", "diamond/", "editor/", "res/splash", "effects/newSkinEffect",
          "effects/effectLvlComplete", "effects/blinkPlay", "effects/lockWorld", "res/json/newSkinEffect",
          "res/json/effectLvlComplete", "res/json/blinkPlay", "res/json/lockWorld"})
        if (name.rfind(menu, 0) == 0) return false;
    return true;
}

// One "frame:" line of the manifest, with sizes in 1x pixels.
struct FrameEntry {
    std::string sheet, frame;
    int w = 0, h = 0; // 0 when the manifest gives no size
};
// The json path is resolved from the resource root and shared by both resolutions. The atlas path
// is relative to a resolution folder, so it needs an entry of kRes in front.
struct SkeletonEntry {
    std::string json, atlas;
    std::vector<std::string> anims;
};
struct Manifest {
    std::vector<std::string> scaled;
    std::vector<FrameEntry> frames;
    std::vector<SkeletonEntry> skeletons;
};

// Empty parts are dropped: "a,,b" gives a and b, and an empty string gives an empty list.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        if (!part.empty()) out.push_back(part);
    return out;
}

// Parsed on the first call and shared by the tests in this process. The lists come back empty when
// the file can't be read, which is why the tests check for a minimum count before they loop.
const Manifest& manifest() {
    static Manifest m = [] {
        Manifest out;
        auto text = readFile(sourceAsset("manifest.txt"));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return a Manifest.
        EXPECT_TRUE(text) << "assets/manifest.txt is missing";
        std::stringstream in(text.value_or(""));
        for (std::string line; std::getline(in, line);) {
            std::stringstream ls(line);
            std::string kind;
            // The first word picks the kind of entry; lines that start with another word are
            // passed over.
            ls >> kind;
            if (kind == "scaled:") {
                std::string name;
                ls >> name;
                if (ownedByArt(name)) out.scaled.push_back(name);
            } else if (kind == "frame:") {
                FrameEntry f;
                std::string size;
                ls >> f.sheet >> f.frame >> size;
                // "64x32" gives w = 64 and h = 32. Without a third word both stay 0, and the size
                // comparison is skipped for that frame.
                if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &f.w, &f.h);
                if (ownedByArt(f.sheet)) out.frames.push_back(f);
            } else if (kind == "skeleton:") {
                SkeletonEntry s;
                std::string animsWord, list;
                // The word before the list is read only to step over it. The list itself must hold
                // no spaces, because >> stops at whitespace: "idle,run" gives two animations,
                // "idle, run" just the first.
                ls >> s.json >> s.atlas >> animsWord >> list;
                s.anims = split(list, ',');
                if (ownedByArt(s.atlas)) out.skeletons.push_back(s);
            }
        }
        return out;
    }();
    return m;
}

// Looks for the 1x folder alone, so a tree that lacks the 2x folder fails in the tests instead of
// skipping them.
bool generatedTreePresent() {
    return std::filesystem::is_directory(builtResource(kRes[0]));
}

// A macro, not a function, because GTEST_SKIP returns from the function it stands in, and that has
// to be the test body.
#define REQUIRE_TREE()                                                                                       \
    if (!generatedTreePresent())                                                                             \
    GTEST_SKIP() << "no generated resource tree (configure with KORVO_BUILD_ASSETS=ON)"

// Width and height from a PNG's header; nullopt when the file is missing or not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    auto data = readFile(path);
    // The height ends at byte 23, so 24 bytes must be there before anything is read. The
    // signature's letters start at byte 1, after a non-text byte.
    if (!data || data->size() < 24 || data->compare(1, 3, "PNG") != 0) return std::nullopt;
    auto be = [&](size_t at) {
        // Read as unsigned, otherwise a byte of 0x80 or more would turn negative and spoil the
        // sum. The bytes 00 00 03 C0 give 3 * 256 + 192 = 960.
        const auto* p = reinterpret_cast<const unsigned char*>(data->data() + at);
        return int(p[0]) << 24 | int(p[1]) << 16 | int(p[2]) << 8 | int(p[3]);
    };
    return std::make_pair(be(16), be(20));
}

// Swaps the extension and keeps the folder: "a/b.atlas" becomes "a/b.png".
std::string pngBeside(const std::string& path) {
    return path.substr(0, path.find_last_of('.')) + ".png";
}
std::string fileName(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // returned.
    return path.substr(path.find_last_of('/') + 1);
}

// A named area of a page in that page's own pixels, used for sheet frames and atlas regions alike
// so that expectPacked can check both.
struct Rect {
    std::string name;
    int x, y, w, h;
};

// "{{x,y},{w,h}}"
bool parseRect(const std::string& s, Rect& r) {
    // sscanf returns how many numbers it filled in, so text that breaks off early is refused.
    // "{{2,4},{30,20}}" gives x 2, y 4, w 30, h 20.
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

// The frames of a sprite sheet, the texture it names and the page size it states.
struct Sheet {
    std::vector<Rect> frames;
    std::string texture;
    int pageW = 0, pageH = 0;
};

// Returns nullopt only when the property list doesn't load. A frame with unreadable text is
// reported as a failure but still added, so the remaining frames are read too.
std::optional<Sheet> loadSheet(const std::string& path) {
    auto root = loadPlist(path);
    if (!root) return std::nullopt;
    Sheet sheet;
    plist_t frames = get(root.get(), "frames");
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(frames, &it);
    char* key = nullptr;
    plist_t val = nullptr;
    // The iteration ends when val comes back null. Each key is a copy that the caller must free,
    // while val still belongs to the tree under root.
    for (plist_dict_next_item(frames, it, &key, &val); val; plist_dict_next_item(frames, it, &key, &val)) {
        Rect r{key, 0, 0, 0, 0};
        EXPECT_TRUE(parseRect(strAt(val, "frame").value_or(""), r)) << path << ": frame " << key;
        sheet.frames.push_back(r);
        std::free(key);
        key = nullptr;
    }
    std::free(it);
    plist_t meta = get(root.get(), "metadata");
    // Missing metadata leaves an empty texture name and a 0x0 page, which the callers' comparisons
    // then report.
    sheet.texture = strAt(meta, "textureFileName").value_or("");
    std::sscanf(strAt(meta, "size").value_or("").c_str(), "{%d,%d}", &sheet.pageW, &sheet.pageH);
    return sheet;
}

// The atlas text: page name, page size and regions (one page, as the generator writes).
struct Atlas {
    std::string page;
    int pageW = 0, pageH = 0;
    std::vector<Rect> regions;
};

// Tells the line kinds apart by shape: indented lines describe the latest region, unindented ones
// with a colon describe the page, and plain ones are names.
std::optional<Atlas> loadAtlas(const std::string& path) {
    auto text = readFile(path);
    if (!text) return std::nullopt;
    Atlas a;
    std::stringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        if (line[0] == ' ') {
            if (a.regions.empty()) continue;
            Rect& r = a.regions.back();
            // Both patterns are tried on each indented line. The one whose key doesn't match
            // stores nothing, so other properties pass through without effect.
            std::sscanf(line.c_str(), "  xy: %d, %d", &r.x, &r.y);
            std::sscanf(line.c_str(), "  size: %d, %d", &r.w, &r.h);
        } else if (line.find(':') != std::string::npos) {
            std::sscanf(line.c_str(), "size: %d,%d", &a.pageW, &a.pageH);
        } else if (a.page.empty()) {
            // The first plain name is the page's picture; later ones each open a region.
            a.page = line;
        } else {
            // Starts at -1, so a region that never gets an xy line fails the bounds check in
            // expectPacked.
            a.regions.push_back({line, -1, -1, 0, 0});
        }
    }
    return a;
}

void expectPacked(const std::string& what, const std::vector<Rect>& rects, int pageW, int pageH) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& a = rects[i];
        // The far edge may equal the page size: a frame at x 930 that is 30 wide just fits a page
        // of 960.
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= pageW && a.y + a.h <= pageH)
            << what << ": " << a.name << " lies outside its " << pageW << "x" << pageH << " page";
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& b = rects[j];
            // Two areas are apart when one ends at or before the other's start on either axis.
            // Touching edges are allowed: x 0 with width 30 is clear of x 30.
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << what << ": " << a.name << " overlaps " << b.name;
        }
    }
}

TEST(ArtAssets, EveryPictureSheetAndAtlasExistsInBothResolutionsAtTwiceThePixels) {
    REQUIRE_TREE();
    // Without this floor an empty or badly read manifest would pass, since the loop below would
    // have nothing to check.
    ASSERT_GT(manifest().scaled.size(), 150u) << "the manifest lost the art entries";
    for (const std::string& name : manifest().scaled) {
        std::string one = builtResource(kRes[0] + name), two = builtResource(kRes[1] + name);
        // Only pictures are measured here. Sheets and atlases need just exist, as the packing test
        // compares their stated page size with their picture.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
            auto a = pngSize(one), b = pngSize(two);
            ASSERT_TRUE(a) << one << " is missing or not a PNG";
            ASSERT_TRUE(b) << two << " is missing or not a PNG";
            EXPECT_EQ(b->first, 2 * a->first) << name << ": 2x width";
            EXPECT_EQ(b->second, 2 * a->second) << name << ": 2x height";
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(one)) << one;
            EXPECT_TRUE(std::filesystem::is_regular_file(two)) << two;
        }
    }
}

// Sizes the game lays out by: the hero and its menu picture, spikes, gate and ice tiles, walls.
TEST(ArtAssets, PicturesHaveTheSizesTheElementsAreBuiltFor) {
    REQUIRE_TREE();
    struct Case {
        std::string name;
        int w, h; // 0: not fixed
    };
    std::vector<Case> cases;
    for (int n = 1; n <= 20; ++n) {
        cases.push_back({"hero" + std::to_string(n) + ".png", 30, 30});
        cases.push_back({"unhero" + std::to_string(n) + ".png", 120, 120});
    }
    // Four themes have the full set of tiles, while the carousel gradient below is expected for a
    // fifth as well.
    for (int w = 0; w < 4; ++w) {
        std::string t = "newThemes/gamma_0" + std::to_string(w) + "/";
        cases.push_back({t + "thorn.png", 24, 24});
        cases.push_back({t + "thorn_backing.png", 24, 24});
        cases.push_back({t + "wall.png", 40, 0});
        cases.push_back({t + "activeButton/wall_tile.png", 40, 40});
        cases.push_back({t + "tile.png", 960, 0});
    }
    for (int w = 0; w < 5; ++w)
        cases.push_back({"newThemes/gamma_0" + std::to_string(w) + "/menu_gradient_carousel.png", 960, 0});
    for (const Case& c : cases) {
        // Measured at 1x only; the test above ties the 2x pictures in the manifest to twice these
        // sizes.
        auto s = pngSize(builtResource(kRes[0] + c.name));
        ASSERT_TRUE(s) << c.name;
        if (c.w) EXPECT_EQ(s->first, c.w) << c.name;
        if (c.h) EXPECT_EQ(s->second, c.h) << c.name;
    }
}

TEST(ArtAssets, SheetFramesExistWithTheirSizesAndTheTextureTheyName) {
    REQUIRE_TREE();
    ASSERT_FALSE(manifest().frames.empty());
    // One map per resolution, so each sheet is loaded and its page compared once, however many
    // frames it has.
    std::map<std::string, Sheet> sheets[2];
    for (const FrameEntry& f : manifest().frames) {
        for (int r = 0; r < 2; ++r) {
            if (!sheets[r].count(f.sheet)) {
                auto s = loadSheet(builtResource(kRes[r] + f.sheet));
                ASSERT_TRUE(s) << kRes[r] << f.sheet << " is missing or not a property list";
                // The sheet names its texture without a folder, so only the file name is compared.
                EXPECT_EQ(s->texture, fileName(pngBeside(f.sheet))) << f.sheet;
                auto page = pngSize(builtResource(kRes[r] + pngBeside(f.sheet)));
                ASSERT_TRUE(page) << kRes[r] << pngBeside(f.sheet);
                EXPECT_EQ(*page, std::make_pair(s->pageW, s->pageH)) << f.sheet << ": stated page size";
                sheets[r][f.sheet] = *s;
            }
            const Sheet& s = sheets[r][f.sheet];
            auto it = std::find_if(s.frames.begin(), s.frames.end(),
                                   [&](const Rect& x) { return x.name == f.frame; });
            ASSERT_NE(it, s.frames.end()) << kRes[r] << f.sheet << " has no frame " << f.frame;
            if (f.w) {
                // r + 1 is the scale: a manifest size of 24x24 must be 24 wide at r = 0 and 48 at
                // r = 1.
                EXPECT_EQ(it->w, f.w * (r + 1)) << f.sheet << " " << f.frame;
                EXPECT_EQ(it->h, f.h * (r + 1)) << f.sheet << " " << f.frame;
            }
        }
    }
}

TEST(ArtAssets, SheetsAndAtlasesPackWithoutOverlaps) {
    REQUIRE_TREE();
    // Counts each file once per resolution, so the minimum of 28 at the end means 14 files in both
    // folders.
    int checked = 0;
    for (const std::string& name : manifest().scaled) {
        for (const char* res : kRes) {
            std::string path = builtResource(res + name);
            if (name.find(".plist") != std::string::npos) {
                auto s = loadSheet(path);
                ASSERT_TRUE(s) << path;
                expectPacked(path, s->frames, s->pageW, s->pageH);
                ++checked;
            } else if (name.find(".atlas") != std::string::npos) {
                auto a = loadAtlas(path);
                ASSERT_TRUE(a) << path;
                EXPECT_EQ(a->page, fileName(pngBeside(name))) << path;
                auto page = pngSize(builtResource(res + pngBeside(name)));
                ASSERT_TRUE(page) << res << pngBeside(name);
                EXPECT_EQ(*page, std::make_pair(a->pageW, a->pageH)) << path << ": stated page size";
                expectPacked(path, a->regions, a->pageW, a->pageH);
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 2 * 14) << "two sheets and a dozen atlases at two resolutions";
}

TEST(ArtAssets, SkeletonsHoldTheirAnimationsAndEveryRegionInBothAtlases) {
    REQUIRE_TREE();
    ASSERT_GE(manifest().skeletons.size(), 17u);
    for (const SkeletonEntry& s : manifest().skeletons) {
        auto text = readFile(builtResource(s.json));
        ASSERT_TRUE(text) << s.json;
        // With exceptions turned off, bad JSON comes back as a discarded value that the next line
        // can report by file name.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << s.json << " is not JSON";
        for (const std::string& a : s.anims)
            EXPECT_TRUE(j["animations"].contains(a)) << s.json << " lacks " << a;

        std::set<std::string> bones, slots, regions;
        // Names are added while walking the list, so a parent has to stand before its children: a
        // bone listed ahead of its parent fails even if the parent follows later.
        for (auto& b : j["bones"]) {
            if (b.contains("parent"))
                EXPECT_TRUE(bones.count(b["parent"])) << s.json << ": parent after " << b["name"];
            bones.insert(b["name"]);
        }
        for (auto& sl : j["slots"]) {
            EXPECT_TRUE(bones.count(sl["bone"])) << s.json << ": slot " << sl["name"];
            slots.insert(sl["name"]);
        }
        // Attachments are grouped by slot. An attachment's own "name", when it has one, is the
        // region it draws; otherwise its key is.
        for (auto& [slot, atts] : j["skins"]["default"].items()) {
            EXPECT_TRUE(slots.count(slot)) << s.json << ": skin of a missing slot " << slot;
            for (auto& [key, att] : atts.items())
                regions.insert(att.value("name", key));
        }
        for (auto& [name, anim] : j["animations"].items()) {
            if (anim.contains("bones"))
                for (auto& [b, tl] : anim["bones"].items())
                    EXPECT_TRUE(bones.count(b)) << s.json << " " << name << ": " << b;
            if (anim.contains("slots"))
                for (auto& [sl, tl] : anim["slots"].items())
                    EXPECT_TRUE(slots.count(sl)) << s.json << " " << name << ": " << sl;
        }
        // The one json is drawn with either atlas, so the regions gathered above must be present
        // in both.
        for (const char* res : kRes) {
            auto atlas = loadAtlas(builtResource(res + s.atlas));
            ASSERT_TRUE(atlas) << res << s.atlas;
            std::set<std::string> have;
            for (const Rect& r : atlas->regions)
                have.insert(r.name);
            for (const std::string& r : regions)
                EXPECT_TRUE(have.count(r)) << res << s.atlas << " lacks region " << r;
        }
    }
}

// Scale the game loads each skeleton with (hero skins: the play scale).
float gameScale(const std::string& json, const std::string& atlas) {
    static const std::map<std::string, float> scales = {
        {"portal", 0.4f},       {"electro", 0.5f},        {"rocket", 0.27f},           {"diamond", 0.37f},
        {"effectArrow", 0.35f}, {"effectDeadFire", 0.3f}, {"effectDeadElectro", 0.25f}};
    // Takes off the five characters of ".json", so "res/json/portal.json" is looked up as
    // "portal".
    std::string base = fileName(json).substr(0, fileName(json).size() - 5);
    if (auto it = scales.find(base); it != scales.end()) return it->second;
    return atlas.rfind("heroSkinsAnimated/", 0) == 0 ? 0.25f : 0.125f;
}

TEST(ArtAssets, SkeletonsDrawThroughTheGameRuntimeInEveryAnimation) {
    REQUIRE_TREE();
    const int kSize = 160;
    korvo::test::Harness h{{float(kSize), float(kSize)}};
    engine::SoftwareRenderTarget target{kSize, kSize};
    ASSERT_TRUE(target.isValid());
    // A fully transparent background, so that any alpha above 0 found later was drawn by the
    // skeleton.
    target.setClearColor({0, 0, 0, 0});
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // FileUtils is shared by the whole process. Its root and paths are kept here and put back at
    // the end, so that later tests find their files.
    const std::string oldRoot = files->getResourceRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setResourceRoot(KORVO_TEST_RES_DIR);
    const char* preview = std::getenv("KORVO_ART_PREVIEW");

    for (const char* res : {"res/ipad", "res/ipadhd"}) {
        files->setSearchPaths({res, ""});
        // Both passes use the same json and atlas names, so data loaded in the 1x pass must not be
        // reused for 2x.
        engine::SkeletonAnimation::purgeDataCache();
        for (const SkeletonEntry& s : manifest().skeletons) {
            // The portal, for example, is loaded at 0.4 from res/ipad and at 0.8 from res/ipadhd.
            const float scale = gameScale(s.json, s.atlas) * (std::string(res) == "res/ipadhd" ? 2.f : 1.f);
            for (const std::string& anim : s.anims) {
                auto* node = engine::SkeletonAnimation::createWithFile(s.json, s.atlas, scale);
                ASSERT_TRUE(node);
                // Keeps the node for the drawing below; the release at the end of the loop body
                // pairs with it.
                node->retain();
                ASSERT_TRUE(node->isValid()) << s.json << " with " << s.atlas << " does not load";
                ASSERT_TRUE(node->setAnimation(0, anim, false)) << s.json << " " << anim;
                node->setPosition({kSize / 2.f, kSize / 2.f});
                // Early in every animation something must show (even a burst starts visible).
                node->advance(0.05f);
                target.drawNode(node);
                // Samples every second pixel both ways, 80 x 80 = 6400 points, and wants at least
                // five lit, so a stray dot doesn't count as a drawing.
                int lit = 0;
                for (int y = 0; y < kSize; y += 2)
                    for (int x = 0; x < kSize; x += 2)
                        lit += target.pixelAt(x, y).a > 0 ? 1 : 0;
                EXPECT_GT(lit, 4) << s.json << " " << anim << " draws nothing (" << res << ")";
                if (preview && std::string(res) == "res/ipad") {
                    // Draws before advancing, so the six pictures show the animation at 0.05,
                    // 0.17, 0.29, 0.41, 0.53 and 0.65 seconds.
                    for (int k = 0; k < 6; ++k) {
                        std::string out = std::string(preview) + "/" + fileName(s.atlas) + "_" + anim + "_" +
                                          std::to_string(k) + ".png";
                        target.drawNode(node);
                        target.savePng(out);
                        node->advance(0.12f);
                    }
                }
                node->release();
            }
        }
    }
    // Skeleton data is dropped before the textures, since a texture still held by that data would
    // not count as unused.
    engine::SkeletonAnimation::purgeDataCache();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    files->setSearchPaths(oldPaths);
    files->setResourceRoot(oldRoot);
}

} // namespace
