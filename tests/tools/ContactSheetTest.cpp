// korvo-tool contact-sheet shows every picture of one resolution folder, honours the filter and
// the resolution switch, and reports unreadable pictures and bad arguments as failures.
#include "ToolRunner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using tooltest::runTool;

namespace {

namespace fs = std::filesystem;

struct Color {
    uint8_t r, g, b;
};

// Creates missing parent folders, then saves a w by h picture of one solid, opaque colour. The
// ASSERT macros return only from this function, so a caller carries on after a failure with the
// test marked failed.
void writePng(const fs::path& path, int w, int h, Color c) {
    fs::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A tree with pictures in nested folders at 1x and one at 2x.
const fs::path& fixtureTree() {
    // Built on the first call and shared by later ones in the process. Tests write their sheets
    // directly under this root, outside res/ipad and res/ipadhd, so those files stay out of the
    // picture counts.
    static const fs::path root = [] {
        fs::path r = fs::path(tooltest::scratchDir()) / "sheet-tree";
        writePng(r / "res/ipad/menus/red.png", 20, 10, {255, 0, 0});
        writePng(r / "res/ipad/newMenus/blue.png", 400, 120, {0, 0, 255});
        writePng(r / "res/ipad/newMenus/deep/green.png", 64, 64, {0, 255, 0});
        writePng(r / "res/ipadhd/menus/red.png", 40, 20, {255, 0, 0});
        std::ofstream(r / "res/ipad/menus/notes.txt") << "not a picture";
        return r;
    }();
    return root;
}

// Whether the sheet holds a block of pixels of exactly this colour (a thumbnail of it).
bool sheetShows(const std::string& sheet, Color c) {
    // A sheet that cannot be loaded counts as not showing the colour, so a negative check needs a
    // positive one on the same sheet, as the tests below have.
    SDL_Surface* raw = IMG_Load(sheet.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    int hits = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are pitch bytes apart, which may exceed w * 4. RGBA32 stores the bytes as r, g,
            // b, a on either byte order.
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == 255) ++hits;
        }
    SDL_FreeSurface(s);
    // The threshold of 100 is below the smallest fixture picture, 20 x 10 = 200 pixels, so that
    // one passes even when drawn at its own size, while a few stray pixels do not.
    return hits >= 100;
}

TEST(ContactSheet, ShowsEveryPictureOfTheFolderAndNothingElse) {
    const std::string out = (fixtureTree() / "all.png").string();
    auto r = runTool({"contact-sheet", fixtureTree().string(), out});
    ASSERT_EQ(r.status, 0) << r.err;
    // Red, blue and green make three; notes.txt and the 2x red are left out.
    EXPECT_NE(r.out.find("3 pictures"), std::string::npos) << r.out;
    EXPECT_TRUE(sheetShows(out, {255, 0, 0}));
    EXPECT_TRUE(sheetShows(out, {0, 0, 255}));
    EXPECT_TRUE(sheetShows(out, {0, 255, 0}));
}

TEST(ContactSheet, FilterAndResolutionChooseThePictures) {
    const std::string filtered = (fixtureTree() / "filtered.png").string();
    auto r = runTool({"contact-sheet", fixtureTree().string(), filtered, "--filter", "newMenus/"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Blue lies directly in newMenus and green one folder deeper, so both match and menus/red.png
    // drops out.
    EXPECT_NE(r.out.find("2 pictures"), std::string::npos) << r.out;
    EXPECT_FALSE(sheetShows(filtered, {255, 0, 0}));
    EXPECT_TRUE(sheetShows(filtered, {0, 255, 0}));

    const std::string hd = (fixtureTree() / "hd.png").string();
    r = runTool({"contact-sheet", fixtureTree().string(), hd, "--hd"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The trailing space pins the singular: "1 pictures" would not match.
    EXPECT_NE(r.out.find("1 picture "), std::string::npos) << r.out;
    EXPECT_TRUE(sheetShows(hd, {255, 0, 0}));
    EXPECT_FALSE(sheetShows(hd, {0, 0, 255}));

    r = runTool({"contact-sheet", fixtureTree().string(), hd, "--filter", "nothing/"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no pictures"), std::string::npos) << r.err;
}

TEST(ContactSheet, AnUnreadablePictureIsCrossedOutAndFailsTheRun) {
    // A tree of its own, because a broken picture in the shared one would make the other tests'
    // runs fail.
    fs::path root = fs::path(tooltest::scratchDir()) / "broken-tree";
    writePng(root / "res/ipad/good.png", 30, 30, {0, 0, 255});
    fs::create_directories(root / "res/ipad/menus");
    std::ofstream(root / "res/ipad/menus/broken.png") << "\x89PNG but truncated";
    const std::string out = (root / "sheet.png").string();
    auto r = runTool({"contact-sheet", root.string(), out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("menus/broken.png"), std::string::npos) << r.err;
    EXPECT_TRUE(sheetShows(out, {0, 0, 255})) << "the readable pictures are still shown";
}

TEST(ContactSheet, WithoutARootItShowsTheBuildsOwnTree) {
    const std::string out = (fixtureTree() / "own.png").string();
    // The single path is taken as the output, not as the root.
    auto r = runTool({"contact-sheet", out, "--filter", "newMenus/pause/"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST(ContactSheet, RejectsBadArgumentsAndMissingFolders) {
    // Status 2 goes with a malformed command line, status 1 with a well-formed one whose folder
    // does not exist.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const std::string out = (fixtureTree() / "x.png").string();
    const Case cases[] = {
        {{"contact-sheet"}, 2, "usage"},
        {{"contact-sheet", fixtureTree().string(), out, "extra.png"}, 2, "usage"},
        {{"contact-sheet", fixtureTree().string(), out, "--filter"}, 2, "usage"},
        {{"contact-sheet", fixtureTree().string(), out, "--bogus"}, 2, "usage"},
        {{"contact-sheet", (fixtureTree() / "nowhere").string(), out}, 1, "not a folder"},
    };
    for (const Case& c : cases) {
        auto r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.size();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

} // namespace
