// korvo-tool difficulty measures how far each tap of a tape can move with the same ending, and
// the windows follow the level: a one-frame gap gives a one-frame window, a ledge moved one
// grid step moves the window with it.
#include "LevelFixture.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using tooltest::runTool;

namespace {

// One tap line of the tool's report, in frames: where the tape presses, the earliest and latest
// press that keep the same ending, and how many frames that spans.
struct Window {
    int press, earliest, latest, width;
};

// Pulls the tap lines out of the report in the order printed. For example "tap 190-192 at (x, y):
// press 190..190 (1 frames)" becomes {190, 190, 190, 1}; the number after the dash is not kept.
// Text that does not match is skipped, so callers check the size before indexing.
std::vector<Window> windowsOf(const std::string& out) {
    std::vector<Window> found;
    static const std::regex tap(R"(tap (\d+)-\d+ at \([^)]*\): press (-?\d+)\.\.(-?\d+) \((\d+) frames\))");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), tap); it != std::sregex_iterator(); ++it)
        found.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return found;
}

std::string writeTape(const std::string& path, const std::string& events) {
    // The temporary stream closes at the end of this statement, so the tape is complete on disk
    // before a tool run reads it.
    std::ofstream(path) << events;
    return path;
}

tooltest::ToolRun difficulty(const std::string& levels, const std::string& tape) {
    // The level is named here because tape names such as gap.tape do not contain one.
    return runTool({"difficulty", tape, "--level", "W01 L01", "--level-file", levels, "--jobs", "4"});
}

TEST(DifficultyTool, AGapOfOneFrameGivesAWindowOfOne) {
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "gap.plist", {{"W01 L01", tooltest::narrowGapLevel()}});
    const auto r = difficulty(levels, writeTape(dir + "gap.tape", "190 down\n192 up\n"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // All three diamonds of the level and the finish: this is the ending the moved taps have to
    // match.
    EXPECT_NE(r.out.find("ends: finish diamonds: 3"), std::string::npos) << r.out;
    const auto w = windowsOf(r.out);
    ASSERT_EQ(w.size(), 1u) << r.out;
    EXPECT_EQ(w[0].earliest, 190);
    EXPECT_EQ(w[0].latest, 190);
    EXPECT_NE(r.out.find("narrowest:\n  1 frames: tap at frame 190"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("difficulty: 10.00"), std::string::npos)
        << "one tap of width 1 scores 10: " << r.out;
}

TEST(DifficultyTool, MovingTheLedgeOneGridStepMovesTheWindow) {
    const std::string dir = tooltest::scratchDir();
    const std::string tape = writeTape(dir + "ledge.tape", "43 down\n45 up\n");
    std::vector<Window> at[2];
    // The same tape plays a ledge starting at 560 and then at 570, so a difference in the windows
    // comes from the ledge alone.
    for (int i = 0; i < 2; ++i) {
        const std::string levels = tooltest::writeLevelFile(
            dir + "ledge" + std::to_string(i) + ".plist", {{"W01 L01", tooltest::ledgeLevel(560 + 10 * i)}});
        const auto r = difficulty(levels, tape);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        at[i] = windowsOf(r.out);
        ASSERT_EQ(at[i].size(), 1u) << r.out;
    }
    // Ten units further right is 10 / 6 frames of running later: both ends move by one or two.
    for (int shift : {at[1][0].earliest - at[0][0].earliest, at[1][0].latest - at[0][0].latest}) {
        EXPECT_GE(shift, 1);
        EXPECT_LE(shift, 2);
    }
    EXPECT_GT(at[0][0].width, 10) << "an easy jump";
}

TEST(DifficultyTool, HeldPressesGetAReleaseWindowAndBadInputIsRefused) {
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "ledge.plist", {{"W01 L01", tooltest::ledgeLevel()}});
    // The press lasts from frame 43 to 60, against two frames in the tests above.
    const auto held = difficulty(levels, writeTape(dir + "held.tape", "43 down\n60 up\n"));
    ASSERT_EQ(held.status, 0) << held.out << held.err;
    EXPECT_NE(held.out.find(", release "), std::string::npos) << held.out;

    EXPECT_EQ(difficulty(levels, writeTape(dir + "open.tape", "43 down\n")).status, 2)
        << "a press never let go";
    // This path is never written, so there is no tape to read.
    EXPECT_EQ(difficulty(levels, dir + "missing.tape").status, 2);
    EXPECT_EQ(runTool({"difficulty", writeTape(dir + "noname.tape", "43 down\n45 up\n")}).status, 2)
        << "no level named and none in the file name";
}

} // namespace
