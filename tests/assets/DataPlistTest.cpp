// The hand-written property lists parse and hold what the game reads from them, with values
// that keep the levels playable.
#include "DataFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace assettest;

namespace {

// Uses EXPECT, so a bad file is recorded and the calling test carries on. That is harmless with a
// null result, because get, at and count accept null nodes and the later lookups simply fail too.
// The returned pointer owns the whole tree and nodes taken from it are borrowed, so each test
// keeps it in a local until it ends.
PlistPtr loadData(const char* file) {
    auto p = loadPlist(sourceAsset(std::string("res/plists/") + file));
    EXPECT_TRUE(p) << file << " is missing or is not a property list";
    EXPECT_TRUE(isType(p.get(), PLIST_DICT)) << file << " must have a dictionary at the top";
    return p;
}

// A missing section passes through as a null node and ends in the same failure as a missing key.
// The 0 returned then lets the test go on to check the remaining values.
double config(plist_t root, const char* section, const char* key) {
    auto v = number(get(get(root, section), key));
    EXPECT_TRUE(v.has_value()) << section << "/" << key << " is missing or not a number";
    return v.value_or(0);
}

// Each channel must be a string with a whole number from 0 to 255: "255" passes, while "256",
// "12a", an integer node or an absent channel fails.
bool isColour(plist_t c) {
    for (const char* k : {"r", "g", "b"}) {
        auto v = wholeString(get(c, k)); // the colour reader wants strings
        if (!v || *v < 0 || *v > 255) return false;
    }
    return true;
}

// Every leaf of the skin catalogue must be a string: the game compares "true"/"false" texts and
// converts colour strings itself.
void expectAllLeavesAreStrings(plist_t node, const std::string& where) {
    // Recurses with the path built so far, so a failure names the exact leaf, such as
    // "skyLadder_skins.plist/skins[3]/mainColor/r". A null node matches neither container type and
    // is reported as not a string.
    if (isType(node, PLIST_DICT)) {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        char* key = nullptr;
        plist_t val = nullptr;
        // libplist signals the end of the dictionary with a null value. The key is a copy the
        // caller must free on each turn, whereas the value still belongs to the tree and must not
        // be freed.
        for (plist_dict_next_item(node, it, &key, &val); val; plist_dict_next_item(node, it, &key, &val)) {
            expectAllLeavesAreStrings(val, where + "/" + key);
            std::free(key);
            key = nullptr;
        }
        // The iterator is a separate allocation, released with free rather than plist_free.
        std::free(it);
    } else if (isType(node, PLIST_ARRAY)) {
        for (uint32_t i = 0; i < count(node); ++i)
            expectAllLeavesAreStrings(at(node, i), where + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_TRUE(isType(node, PLIST_STRING)) << where << " is not a string";
    }
}

// World and level count from 1 and are padded to two digits, so 1 and 10 give "W01 L10".
std::string levelName(int world, int level) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "W%02d L%02d", world, level);
    return buf;
}

} // namespace

TEST(DataConfig, EveryTuningValueIsPresentAndKeepsLevelsPlayable) {
    auto p = loadData("config.plist");
    plist_t c = p.get();

    const double openTime = config(c, "activeButton", "durationOpenDoor");
    // A delay of zero or less is accepted without comparison; a positive one must be strictly
    // longer than the opening time.
    const double closeDelay = config(c, "activeButton", "delayToClosed");
    EXPECT_GT(openTime, 0);
    EXPECT_TRUE(closeDelay <= 0 || closeDelay > openTime) << "the gate would start closing before it is open";

    // The belt's push (x50) must stay below the hero's 360 units/s, or a belt running against
    // the hero would stop it dead.
    const double belt = config(c, "escalator", "speedMove");
    EXPECT_GT(belt, 0);
    // Strict bound: a speed of 7 pushes at 350 and passes, 8 pushes at 400 and fails.
    EXPECT_LT(belt * 50, 360);

    // Heat per frame: a hero must survive at least half a second on a cold platform.
    const double heat = config(c, "firePlatform", "speedHotCold");
    // Needed beside the next check, since dividing by a heat of 0 gives infinity, which would pass
    // it.
    EXPECT_GT(heat, 0);
    // 255 is the full heat range and 30 frames are half a second at 60 frames per second, so the
    // highest value accepted is 8.5.
    EXPECT_GE(255 / heat, 30);

    // The tile shakes floor(delay / 0.2) times before it breaks; that count must be at least one
    // and must not depend on whether the value was stored as float or double.
    const double crash = config(c, "icePlatform", "delayToCrash");
    // The round trip through float exposes values on a boundary. For 0.6 the float path gives just
    // over 3 and truncates to 3, while the double path gives 2.9999999999999996 and truncates to
    // 2, so 0.6 is rejected; 0.5 gives 2 both ways.
    const int shakesFromFloat = static_cast<int>(static_cast<double>(static_cast<float>(crash)) / 0.2);
    const int shakesFromDouble = static_cast<int>(crash / 0.2);
    EXPECT_GE(shakesFromFloat, 1);
    EXPECT_EQ(shakesFromFloat, shakesFromDouble) << "delayToCrash sits on a rounding edge";
    EXPECT_GT(config(c, "icePlatform", "delayToRefresh"), 0);

    EXPECT_GT(config(c, "lightning", "speedMove"), 0) << "0 makes the spark's leg endless";
    EXPECT_GT(config(c, "rocket", "delayAddRocket"), 0);
    EXPECT_GT(config(c, "rocket", "speedRocket"), 0);

    // Water rises at 40 x speedUp units/s; the hero climbs at most about 190 units/s.
    const double water = config(c, "water", "speedUp");
    EXPECT_GT(water, 0);
    // Keeps speedUp below 3.75, which leaves the hero a margin of about 40 units/s over the water.
    EXPECT_LT(40 * water, 150);
}

TEST(DataThemes, FiveThemesWithTitlesColoursAndImages) {
    auto p = loadData("themes.plist");
    plist_t themes = get(p.get(), "themes");
    ASSERT_EQ(count(themes), 5u) << "four playable worlds and the coming-soon position";
    std::set<std::string> titles;
    for (uint32_t i = 0; i < count(themes); ++i) {
        SCOPED_TRACE("theme " + std::to_string(i));
        plist_t t = at(themes, i);
        // Titles double as lookup keys: the localisation tests read them from this same list and
        // want a text for each in every language table, so renaming one means editing those tables
        // too.
        auto title = strAt(t, "title");
        ASSERT_TRUE(title && !title->empty());
        EXPECT_TRUE(titles.insert(*title).second) << "duplicate title " << *title;
        plist_t sw = get(t, "selectWorld");
        ASSERT_TRUE(isType(sw, PLIST_DICT));
        EXPECT_TRUE(isColour(get(sw, "colorBottom")));
        EXPECT_TRUE(isColour(get(sw, "colorText2")));
        for (const char* k : {"gradient", "tile", "gradient3", "gradient2", "icon"}) {
            auto img = strAt(sw, k);
            // The length check rejects a bare ".png".
            EXPECT_TRUE(img && img->size() > 4 && img->ends_with(".png")) << k;
        }
        auto ax = number(get(sw, "anchorX"));
        ASSERT_TRUE(ax.has_value());
        EXPECT_GE(*ax, 0);
        EXPECT_LE(*ax, 1);
    }
}

TEST(DataSkins, CatalogueHoldsTwentyFiveSkinsWithTheirDefaults) {
    auto p = loadData("skyLadder_skins.plist");
    // Runs before the field checks because strAt yields nothing for a real plist boolean; this
    // walk reports such a node by its path.
    expectAllLeavesAreStrings(p.get(), "skyLadder_skins.plist");
    plist_t skins = get(p.get(), "skins");
    ASSERT_EQ(count(skins), 25u);

    std::set<std::string> names;
    // Stays true until the first unmarked skin. In the order marked, unmarked, marked, the third
    // entry fails.
    bool inMarkedRun = true;
    for (uint32_t i = 0; i < count(skins); ++i) {
        plist_t s = at(skins, i);
        auto name = strAt(s, "name").value_or("");
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "duplicate name";
        const int n = name.starts_with("hero") ? std::atoi(name.c_str() + 4) : 0;
        // Rebuilding the name from its number rejects forms atoi lets through, such as "hero07" or
        // "hero7x". With 25 unique names in the range 1 to 25, each number appears exactly once.
        ASSERT_TRUE(n >= 1 && n <= 25 && name == "hero" + std::to_string(n));

        const bool animated = n >= 21;
        // An absent key gives an empty optional, which differs from "true", so the skin counts as
        // unmarked.
        const bool marked = strAt(s, "isBuySkins") == std::optional<std::string>("true");
        EXPECT_EQ(marked, animated) << "the animated group, and only it, is marked";
        if (marked)
            EXPECT_TRUE(inMarkedRun) << "marked skins must come first";
        else
            inMarkedRun = false;

        // hero1 and hero21 to hero25 start open; hero2 to hero20 start closed.
        EXPECT_EQ(strAt(s, "isOpen"), std::optional<std::string>(animated || n == 1 ? "true" : "false"));
        auto type = strAt(s, "type");
        EXPECT_TRUE(type == std::optional<std::string>("circle") ||
                    type == std::optional<std::string>("square"));
        EXPECT_TRUE(isColour(get(s, "mainColor")));

        // The screens show "un" + filename when a filename is present, so animated skins must
        // have none at all, and still skins must have no skeleton to fall back on.
        if (animated) {
            // Tests for the key itself, because an empty string would still be a node.
            EXPECT_EQ(get(s, "filename"), nullptr);
            EXPECT_FALSE(strAt(s, "spineFilename").value_or("").empty());
        } else {
            auto file = strAt(s, "filename").value_or("");
            EXPECT_TRUE(file.ends_with(".png") && file.find('/') == std::string::npos) << file;
            // Here an absent key and an empty string are both accepted.
            EXPECT_TRUE(strAt(s, "spineFilename").value_or("").empty());
        }
    }
}

TEST(DataSkins, GiftAndSocialSkinsAreClosedStillSkins) {
    // The gift track opens these at the diamond totals 6, 15, ... 120 and announces them with
    // their still picture; the skins screen opens the social three by visiting a page, which
    // it only offers on a still picture.
    const std::vector<std::string> prizes = {"hero16", "hero6",  "hero13", "hero10", "hero5",  "hero3",
                                             "hero11", "hero20", "hero7",  "hero2",  "hero15", "hero18",
                                             "hero12", "hero4",  "hero17", "hero14"};
    // Together with the 16 prizes these three cover hero2 to hero20, exactly the skins the
    // catalogue test wants closed. A skin moved between groups must keep that total.
    const std::vector<std::string> social = {"hero8", "hero9", "hero19"};
    auto p = loadData("skyLadder_skins.plist");
    // The map holds borrowed nodes, valid while p is alive.
    std::map<std::string, plist_t> byName;
    plist_t skins = get(p.get(), "skins");
    for (uint32_t i = 0; i < count(skins); ++i)
        byName[strAt(at(skins, i), "name").value_or("")] = at(skins, i);
    for (const auto* group : {&prizes, &social}) {
        for (const auto& name : *group) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(byName.count(name));
            EXPECT_EQ(strAt(byName[name], "isOpen"), std::optional<std::string>("false"));
            EXPECT_FALSE(strAt(byName[name], "filename").value_or("").empty());
        }
    }
}

TEST(DataLevelsSave, FortyLevelsInPlayOrderWithFirstOfEachWorldOpen) {
    auto p = loadData("KorvoLevelsSave.plist");
    plist_t levels = get(p.get(), "levels");
    ASSERT_EQ(count(levels), 40u);
    for (int w = 1; w <= 4; ++w) {
        for (int l = 1; l <= 10; ++l) {
            // The position in the list is what ties an entry to its level: world 3, level 4 must
            // be at index 2 * 10 + 3 = 23.
            plist_t e = at(levels, static_cast<uint32_t>((w - 1) * 10 + (l - 1)));
            SCOPED_TRACE(levelName(w, l));
            EXPECT_EQ(strAt(e, "name"), levelName(w, l));
            EXPECT_EQ(strAt(e, "status"), std::optional<std::string>(l == 1 ? "open" : "closed"));
            // The type is checked separately because number would also accept a real or the string
            // "0".
            ASSERT_TRUE(isType(get(e, "value"), PLIST_UINT));
            EXPECT_EQ(number(get(e, "value")), 0.0);
        }
    }
}

TEST(DataLevelDict, BlocksAreWellFormed) {
    // A new kind of record has to be added to this set before level data can use it; a record with
    // no name reads as "" and fails the lookup.
    const std::set<std::string> kinds = {
        "line",  "rect",     "triangle",     "spikeSurprise", "jump",           "finish",    "teleport",
        "rect2", "lineWall", "activeButton", "escalatorLeft", "escalatorRight", "ice",       "firePlatform",
        "gum",   "star",     "rocket",       "water",         "arrow",          "lightning", "hero"};
    auto p = loadData("skyLadder_levelDict.plist");
    plist_t blocks = get(p.get(), "blocks");
    ASSERT_TRUE(isType(blocks, PLIST_ARRAY));
    std::set<std::string> names;
    for (uint32_t b = 0; b < count(blocks); ++b) {
        plist_t block = at(blocks, b);
        auto name = strAt(block, "name").value_or("");
        SCOPED_TRACE("block " + name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "a second block of the same name is never found";
        plist_t elements = get(block, "elements");
        ASSERT_TRUE(isType(elements, PLIST_ARRAY));
        for (uint32_t i = 0; i < count(elements); ++i) {
            plist_t e = at(elements, i);
            EXPECT_TRUE(kinds.count(strAt(e, "name").value_or(""))) << "record " << i;
            // Coordinates must be strings of whole numbers: "-20" passes, "12.5" and integer nodes
            // do not.
            for (const char* k : {"x1", "y1", "x2", "y2"})
                EXPECT_TRUE(wholeString(get(e, k)).has_value()) << "record " << i << " " << k;
        }
    }
}

TEST(DataIce, PatternsNameTheirFramesOnceAndPlacePiecesInsideTheTile) {
    auto p = loadData("ice.plist");
    plist_t patterns = get(p.get(), "elements");
    ASSERT_GE(count(patterns), 1u);
    // Shared by main frames and pieces across the patterns, so a piece may not reuse a name from
    // its own pattern or from an earlier one.
    std::set<std::string> frames;
    for (uint32_t i = 0; i < count(patterns); ++i) {
        SCOPED_TRACE("pattern " + std::to_string(i));
        plist_t pat = at(patterns, i);
        auto main = strAt(pat, "mainFilename").value_or("");
        EXPECT_FALSE(main.empty());
        EXPECT_TRUE(frames.insert(main).second) << main;
        plist_t pieces = get(pat, "pieces");
        ASSERT_GE(count(pieces), 2u);
        for (uint32_t j = 0; j < count(pieces); ++j) {
            plist_t piece = at(pieces, j);
            auto f = strAt(piece, "filename").value_or("");
            // The empty check comes first so that a missing name is not inserted into the set.
            EXPECT_TRUE(!f.empty() && frames.insert(f).second) << f;
            auto x = number(get(piece, "x")), y = number(get(piece, "y"));
            ASSERT_TRUE(x && y);
            // Both limits are exclusive, so 0 and 40 fail. This checks the piece's position, not
            // its extent.
            EXPECT_TRUE(*x > 0 && *x < 40 && *y > 0 && *y < 40) << f;
        }
    }
}
