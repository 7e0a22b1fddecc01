// The menu pictures and menu effects in the generated tree: every manifest entry of the menus
// exists at 1x and 2x with exactly twice the pixels, the skeletons hold the animations the
// screens play and every picture they name, the pictures the game tints are neutral so that the
// tint shows the world's colour, buttons are not cut off at their edges, and the effects play
// through the game's own skeleton runtime.
#include "DataFiles.h"

#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "support/Harness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using assettest::builtResource;
using assettest::readFile;
using assettest::sourceAsset;

namespace {

// Where the menu group writes (the rest of the tree belongs to the world and hero pictures).
bool isMenuEntry(const std::string& name) {
    // The effect prefixes end in a dot, so "effects/lockWorld." takes in both the atlas and the
    // picture of that name but not a longer name such as "effects/lockWorldBig.png". Folder
    // prefixes keep their slash for the same reason.
    static const char* prefixes[] = {"res/splash_nbo.png",
                                     "menus/",
                                     "newMenus/",
                                     "diamond/",
                                     "editor/",
                                     "effects/blinkPlay.",
                                     "effects/lockWorld.",
                                     "effects/newSkinEffect.",
                                     "effects/effectLvlComplete.",
                                     "res/json/blinkPlay.json",
                                     "res/json/lockWorld.json",
                                     "res/json/newSkinEffect.json",
                                     "res/json/effectLvlComplete.json"};
    // rfind with position 0 can match nowhere but at the start, so this is a starts-with test:
    // "old/menus/a.png" does not count as "menus/". An empty name matches no prefix.
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* p) { return name.rfind(p, 0) == 0; });
}

// One "skeleton:" line of the manifest. The json path counts from the root of the built tree,
// while the atlas path counts from a resolution folder and has to go through inRes().
struct SkeletonEntry {
    std::string json, atlas;
    std::vector<std::string> anims;
};

// Names in "scaled" stand for two files, one under res/ipad and one under res/ipadhd; names in
// "root" stand for a single file at the path as written.
struct Manifest {
    std::vector<std::string> scaled, root;
    std::vector<SkeletonEntry> skeletons;
};

// Empty items are dropped, so "open,,idle," gives {"open", "idle"} and an empty string gives an
// empty list.
std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Parsed on the first call and shared by the tests afterwards. An unreadable manifest turns into
// empty text and so into empty lists, over which a loop would pass without checking a thing; the
// size assertions in the first two tests turn that case into a failure.
const Manifest& menuManifest() {
    static const Manifest m = [] {
        Manifest out;
        auto text = readFile(sourceAsset("manifest.txt"));
        std::stringstream in(text.value_or(""));
        for (std::string line; std::getline(in, line);) {
            std::stringstream ls(line);
            std::string kind, name;
            // A blank line leaves both words empty, and the prefix test then skips it. The kind is
            // compared with its colon, as it stands in the file.
            ls >> kind >> name;
            if (!isMenuEntry(name)) continue;
            if (kind == "scaled:") out.scaled.push_back(name);
            if (kind == "root:") out.root.push_back(name);
            if (kind == "skeleton:") {
                SkeletonEntry e{name, "", {}};
                std::string word, list;
                // The rest of the line is the atlas, one keyword that is read and dropped, and the
                // animation list. The list has to be written without spaces, as in "a,b,c",
                // because >> stops at the first blank.
                ls >> e.atlas >> word >> list;
                e.anims = splitComma(list);
                out.skeletons.push_back(e);
            }
        }
        return out;
    }();
    return m;
}

std::string inRes(int scale, const std::string& name) {
    return builtResource(std::string(scale == 2 ? "res/ipadhd/" : "res/ipad/") + name);
}

// Width and height from a PNG's header; {0, 0} when the file is missing or not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    auto data = readFile(path);
    // A PNG starts with an 8-byte signature, whose bytes 1 to 3 spell "PNG", then the length and
    // type of the IHDR chunk, then the width at byte 16 and the height at byte 20. That makes 24
    // the least number of bytes that holds both.
    if (!data || data->size() < 24 || data->compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(data->data() + at);
        // PNG numbers are big-endian: bytes 00 00 01 2C give 1 * 256 + 44 = 300. Reading through
        // unsigned char keeps bytes from 0x80 up from turning negative before they are shifted.
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    return {be32(16), be32(20)};
}

// What the tests need of an atlas file: the page picture's name, the page size and the region
// names. A missing file gives an empty page, size {0, 0} and no regions.
struct Atlas {
    std::string page;
    std::pair<int, int> size{0, 0};
    std::set<std::string> regions;
};

Atlas readAtlas(const std::string& path) {
    Atlas a;
    std::stringstream in(readFile(path).value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // The first line that is not empty names the page. After it, an unindented line with a
        // colon is a page property, an unindented line without one is a region name, and indented
        // lines are a region's own properties. A region's "size:" is indented, so it does not
        // overwrite the page's. The reader expects a single page per atlas.
        if (a.page.empty()) {
            a.page = line;
        } else if (line.rfind("size:", 0) == 0) {
            std::sscanf(line.c_str(), "size: %d,%d", &a.size.first, &a.size.second);
        } else if (line[0] != ' ' && line.find(':') == std::string::npos) {
            a.regions.insert(line);
        }
    }
    return a;
}

bool generatedTreePresent() {
    return std::filesystem::is_directory(builtResource("res/ipad"));
}

// This is a macro because GTEST_SKIP returns from the function it is written in; inside a helper
// function it would leave the helper and let the test run on.
#define REQUIRE_TREE()                                                                                       \
    if (!generatedTreePresent())                                                                             \
    GTEST_SKIP() << "no generated resource tree (configure with KORVO_BUILD_ASSETS=ON)"

// Owns one decoded picture as RGBA32, which SDL defines as the bytes R, G, B, A in memory on any
// machine, so at()[3] is the alpha. Copying is off because two owners would free the same surface
// twice. w(), h() and at() need ok() to be true first.
class Pixels {
  public:
    explicit Pixels(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Pixels() {
        if (s_) SDL_FreeSurface(s_);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    // Rows are pitch bytes apart, which can be more than w() * 4 when SDL pads them. The position
    // is not range-checked.
    const uint8_t* at(int x, int y) const {
        return static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    }

  private:
    SDL_Surface* s_ = nullptr;
};

TEST(MenuArtAssets, EveryMenuEntryExistsAtBothResolutionsWithTwiceThePixels) {
    REQUIRE_TREE();
    const Manifest& m = menuManifest();
    // Without a lower bound on the count, a manifest that failed to load would leave the loop
    // empty and the test green.
    ASSERT_GT(m.scaled.size(), 70u) << "the manifest's menu entries were not found";
    for (const std::string& name : m.scaled) {
        SCOPED_TRACE(name);
        const std::string lo = inRes(1, name), hi = inRes(2, name);
        ASSERT_TRUE(std::filesystem::exists(lo)) << lo << " is missing (generate the resource tree)";
        ASSERT_TRUE(std::filesystem::exists(hi)) << hi << " is missing";
        if (name.ends_with(".png")) {
            auto [w1, h1] = pngSize(lo);
            auto [w2, h2] = pngSize(hi);
            // pngSize() answers 0 for a file that is no PNG, and 0 equals 2 * 0, so two broken
            // files would pass the comparisons below without this check.
            ASSERT_GT(w1, 0u);
            EXPECT_EQ(w2, 2 * w1);
            EXPECT_EQ(h2, 2 * h1);
        } else if (name.ends_with(".atlas")) {
            Atlas a1 = readAtlas(lo), a2 = readAtlas(hi);
            EXPECT_EQ(a2.size.first, 2 * a1.size.first);
            EXPECT_EQ(a2.size.second, 2 * a1.size.second);
            EXPECT_EQ(a1.regions, a2.regions) << "both atlases must serve the same skeleton";
            // The page name inside an atlas is relative to the atlas: "effects/lockWorld.atlas"
            // gives the folder "effects/". A name without a slash gives an empty folder, since
            // npos + 1 wraps round to 0.
            const std::string folder = name.substr(0, name.rfind('/') + 1);
            auto [pw, ph] = pngSize(inRes(1, folder + a1.page));
            EXPECT_EQ(int(pw), a1.size.first) << "page size line disagrees with " << a1.page;
            EXPECT_EQ(int(ph), a1.size.second);
        }
    }
    for (const std::string& name : m.root) {
        EXPECT_TRUE(std::filesystem::exists(builtResource(name))) << name;
    }
}

TEST(MenuArtAssets, SkeletonsHoldTheirAnimationsAndEveryPictureTheyShow) {
    REQUIRE_TREE();
    const Manifest& m = menuManifest();
    ASSERT_EQ(m.skeletons.size(), 4u);
    for (const SkeletonEntry& e : m.skeletons) {
        SCOPED_TRACE(e.json);
        // With exceptions switched off, bad JSON comes back as a discarded value. A missing file
        // is parsed as empty text and ends the same way, so the next line catches both.
        auto j = nlohmann::json::parse(readFile(builtResource(e.json)).value_or(""), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not JSON";
        for (const std::string& anim : e.anims)
            EXPECT_TRUE(j["animations"].contains(anim)) << anim;

        // Every attachment a slot starts with or an animation switches to is in the skin, and
        // every region the skin names is in the atlas: a gap there draws nothing in the game.
        const auto& skin = j["skins"]["default"];
        // contains() is asked first because the skin is const, and operator[] on a const json
        // object must not be given a key that is absent.
        auto hasAttachment = [&](const std::string& slot, const std::string& att) {
            return skin.contains(slot) && skin[slot].contains(att);
        };
        for (const auto& s : j["slots"]) {
            if (s.contains("attachment") && s["attachment"].is_string()) {
                EXPECT_TRUE(hasAttachment(s["name"], s["attachment"])) << s["name"];
            }
        }
        for (const auto& [animName, anim] : j["animations"].items()) {
            if (!anim.contains("slots")) continue;
            for (const auto& [slot, tl] : anim["slots"].items())
                for (const auto& key : tl.value("attachment", nlohmann::json::array())) {
                    // A key whose name is not a string, such as null, names no attachment, so
                    // there is nothing to look up.
                    if (key["name"].is_string()) {
                        EXPECT_TRUE(hasAttachment(slot, key["name"]))
                            << animName << ": " << slot << "/" << key["name"];
                    }
                }
        }
        // Reading the 1x atlas is enough here, since the test above compares the region sets of
        // both resolutions.
        Atlas atlas = readAtlas(inRes(1, e.atlas));
        // An attachment takes its region from its "name" field and falls back on its own key when
        // it has none, so an attachment "glow" without a name needs a region "glow".
        for (const auto& [slot, atts] : skin.items())
            for (const auto& [att, def] : atts.items())
                EXPECT_TRUE(atlas.regions.count(def.value("name", att))) << slot << "/" << att;
    }
}

// Each effect loads through the game's runtime at the scale its screen uses, shows something
// while it plays, and the world lock's opening ends hidden: the game leaves that finished
// animation on screen.
TEST(MenuArtAssets, EffectsPlayThroughTheGameRuntime) {
    REQUIRE_TREE();
    // Keyed by the manifest's json path. The lookup uses at(), so a skeleton added to the manifest
    // without a row here throws and fails the test.
    const std::map<std::string, float> gameScale = {{"res/json/blinkPlay.json", 0.5f},
                                                    {"res/json/lockWorld.json", 0.4f},
                                                    {"res/json/newSkinEffect.json", 0.5f},
                                                    {"res/json/effectLvlComplete.json", 0.6f}};
    const int kSize = 200;
    korvo::test::Harness h{{float(kSize), float(kSize)}};
    engine::SoftwareRenderTarget target{kSize, kSize};
    ASSERT_TRUE(target.isValid());
    // With a fully transparent background, any alpha in the target comes from the effect, which is
    // what litPixels() relies on.
    target.setClearColor({0, 0, 0, 0});
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // FileUtils is shared by the whole process, so its root and search paths are kept here and put
    // back at the end for the tests that run later.
    const std::string oldRoot = files->getResourceRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setResourceRoot(KORVO_TEST_RES_DIR);
    // Draws the node and samples every second pixel both ways, 100 * 100 points of the 200 * 200
    // target. Alpha of 8 or less counts as unlit, so a faint remainder does not pass for a
    // picture.
    auto litPixels = [&](engine::SkeletonAnimation* node) {
        target.drawNode(node);
        int lit = 0;
        for (int y = 0; y < kSize; y += 2)
            for (int x = 0; x < kSize; x += 2)
                lit += target.pixelAt(x, y).a > 8 ? 1 : 0;
        return lit;
    };
    for (const char* res : {"res/ipad", "res/ipadhd"}) {
        files->setSearchPaths({res, ""});
        // Both rounds ask for the same file names, so data cached from res/ipad has to go before
        // res/ipadhd can be put to the test.
        engine::SkeletonAnimation::purgeDataCache();
        for (const SkeletonEntry& e : menuManifest().skeletons) {
            // The 2x folder doubles the screen's scale: the world lock goes from 0.4 to 0.8.
            const float scale = gameScale.at(e.json) * (std::string(res) == "res/ipadhd" ? 2.f : 1.f);
            for (const std::string& anim : e.anims) {
                SCOPED_TRACE(e.json + " " + anim + " in " + res);
                auto* node = engine::SkeletonAnimation::createWithFile(e.json, e.atlas, scale);
                ASSERT_TRUE(node);
                node->retain();
                ASSERT_TRUE(node->isValid());
                ASSERT_TRUE(node->setAnimation(0, anim, false));
                node->setPosition({kSize / 2.f, kSize / 2.f});
                int most = 0;
                // Drawing comes before advancing, so the pose at 0 s counts too, and the node
                // stands at the full 3 s when the loop ends. The check of the opened lock below
                // depends on that.
                for (int k = 0; k < 60; ++k) { // 3 s, longer than any of them
                    most = std::max(most, litPixels(node));
                    node->advance(0.05f);
                }
                EXPECT_GT(most, 20) << "draws nothing";
                // Of the lock's animations, those without "Idle" in their name are the openings;
                // an idle one may stay visible.
                const bool opening =
                    e.json == "res/json/lockWorld.json" && anim.find("Idle") == std::string::npos;
                if (opening) EXPECT_EQ(litPixels(node), 0) << "the opened lock stays on screen";
                node->release();
            }
        }
    }
    engine::SkeletonAnimation::purgeDataCache();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    files->setSearchPaths(oldPaths);
    files->setResourceRoot(oldRoot);
}

// Pictures the game tints multiply with the world's colour, so any hue of their own would
// shift every world's colour; they are drawn in greys.
TEST(MenuArtAssets, TintedPicturesAreNeutralGrey) {
    REQUIRE_TREE();
    for (const char* name : {"menus/btn_pause.png", "newMenus/upper_gradient_main_menu.png",
                             "newMenus/shop/shop_plashka2.png", "newMenus/skins/skins_plashka.png"}) {
        SCOPED_TRACE(name);
        Pixels p(inRes(1, name));
        ASSERT_TRUE(p.ok()) << IMG_GetError();
        // The largest gap between two colour channels in the picture. A pixel (120, 124, 118) has
        // gaps of 4, 6 and 2 and just passes; (120, 127, 120) has a gap of 7 and fails.
        int worst = 0;
        for (int y = 0; y < p.h(); ++y)
            for (int x = 0; x < p.w(); ++x) {
                const uint8_t* px = p.at(x, y);
                // Pixels this close to transparent add next to nothing to what is seen, so their
                // hue is not judged.
                if (px[3] < 32) continue;
                worst = std::max(
                    {worst, std::abs(px[0] - px[1]), std::abs(px[1] - px[2]), std::abs(px[0] - px[2])});
            }
        EXPECT_LE(worst, 6);
    }
}

// A button or icon whose drawing runs into the picture's border gets a hard cut edge in game.
TEST(MenuArtAssets, ButtonsAndIconsAreNotCutAtTheirEdges) {
    REQUIRE_TREE();
    // full-bleed pictures: backgrounds, the gradient, the nine-slice and the editor tiles
    const std::set<std::string> fullBleed = {"res/splash_nbo.png", "newMenus/upper_gradient_main_menu.png",
                                             "editor/whiteRect.png", "editor/triangle.png"};
    for (const std::string& name : menuManifest().scaled) {
        if (!name.ends_with(".png") || fullBleed.count(name) || name.rfind("editor/icon", 0) == 0) continue;
        SCOPED_TRACE(name);
        Pixels p(inRes(2, name));
        ASSERT_TRUE(p.ok()) << IMG_GetError();
        // The highest alpha found on the four border lines. Corners are read twice, which does not
        // change a maximum. Up to 64 of 255, about a quarter, is allowed, so a soft shadow or
        // smoothed edge may reach the border while a solid shape may not.
        int worst = 0;
        for (int x = 0; x < p.w(); ++x)
            worst = std::max({worst, int(p.at(x, 0)[3]), int(p.at(x, p.h() - 1)[3])});
        for (int y = 0; y < p.h(); ++y)
            worst = std::max({worst, int(p.at(0, y)[3]), int(p.at(p.w() - 1, y)[3])});
        EXPECT_LE(worst, 64) << "opaque pixels on the border";
    }
}

} // namespace
