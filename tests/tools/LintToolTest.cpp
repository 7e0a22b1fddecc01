// korvo-tool lint reports every problem of a level on a line naming the level, the element and
// its place, and passes the shipped levels with their tapes.
#include "LevelFixture.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

using tooltest::Block;
using tooltest::runTool;

namespace {

// Writes small fixture levels to a property list, runs the tool on them as a command and compares
// its exit status and printed text. Status 0 means no problems, 1 means problems were found and 2
// means the arguments were refused. One test plants known faults, one lints the shipped levels and
// one passes bad arguments.
TEST(LintTool, NamesEachProblemWithLevelElementAndPlace) {
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "levels.plist", {Block{"W01 L01", tooltest::ledgeLevel()},
                                                        Block{"W01 L02", tooltest::narrowGapLevel()},
                                                        Block{"W01 L03", tooltest::boxedDiamondLevel()},
                                                        Block{"W01 L04",
                                                              {{"hero", 100, 0, 200, 0},
                                                               {"hero", 300, 0, 400, 0},
                                                               {"star", 10, 15, 11, 15},
                                                               {"rect", 90, -10, 200, 20},
                                                               {"finish", 880, 0, 881, 0}}}});
    const auto r = runTool({"lint", "--level-file", levels, "--jobs", "4"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // The whole output is compared, so the lines must follow the order of levels in the file even
    // with four jobs. W01 L01 has no line. In W01 L04 only the hero at (100, 0) lies in the rect
    // that starts at (90, -10); the one at (300, 0) is not reported.
    EXPECT_EQ(r.out, "W01 L02: tap at frame 190, hero at (532, 0): 1-frame window, want 3\n"
                     "W01 L03: diamond at (500, 360): cannot be reached\n"
                     "W01 L04: 2 heroes, want 1\n"
                     "W01 L04: 1 diamonds, want 3\n"
                     "W01 L04: star at (10, 15): outside the walls\n"
                     "W01 L04: rect at (90, -10): outside the walls\n"
                     "W01 L04: hero at (100, 0): inside rect at (90, -10)\n");

    // Naming a level limits the run to it: the three faulty levels in the same file would
    // otherwise give status 1.
    const auto clean = runTool({"lint", "W01 L01", "--level-file", levels, "--jobs", "4"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "1 levels: no problems\n");
}

TEST(LintTool, ShippedLevelsPassWithTheirTapes) {
    const auto r = runTool({"lint", "--tapes", std::string(KORVO_SOURCE_DIR) + "/tapes"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(LintTool, RefusesBadArguments) {
    EXPECT_EQ(runTool({"lint", "--jobs", "none"}).status, 2);
    EXPECT_EQ(runTool({"lint", "not-a-level"}).status, 2);
    EXPECT_EQ(runTool({"lint", "--level-file", "/no/such/file.plist"}).status, 2);
}

} // namespace
