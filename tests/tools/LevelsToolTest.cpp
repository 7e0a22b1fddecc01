// korvo-tool levels --check names each level that falls below the figures every shipped level
// must reach: here a jump whose landing is off the screen when it is tapped, a hero that dies
// before the player can see where it is, and a world no harder than the one before.
#include "LevelFixture.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using tooltest::Block;
using tooltest::Rec;
using tooltest::runTool;

namespace {

// Three diamonds on the floor on the way to the finish.
std::vector<Rec> onTheFloor(std::vector<Rec> level) {
    for (Rec r : std::vector<Rec>{{"star", 600, 15, 601, 15},
                                  {"star", 700, 15, 701, 15},
                                  {"star", 800, 15, 801, 15},
                                  {"finish", 880, 0, 881, 0}})
        level.push_back(r);
    return level;
}

TEST(LevelsTool, CheckNamesBlindJumpsEarlyDeathsAndAFlatCurve) {
    const std::string dir = tooltest::scratchDir();
    // The hero taps near the end of a ledge and comes down on the floor: from 600 up the
    // floor is off the screen, from 200 it is on it.
    const std::vector<Rec> high = {{"hero", 100, 600, 200, 600}, {"rect", 40, 580, 400, 600}};
    const std::vector<Rec> low = {{"hero", 100, 200, 200, 200}, {"rect", 40, 180, 400, 200}};
    const std::vector<Rec> spikeAhead = {{"hero", 100, 0, 200, 0}, {"triangle", 400, 0, 400, 24}};
    const std::string levels = tooltest::writeLevelFile(
        dir + "levels.plist", {Block{"W01 L01", onTheFloor(high)}, Block{"W01 L02", onTheFloor(low)},
                               Block{"W01 L03", onTheFloor(spikeAhead)}, Block{"W02 L01", onTheFloor(low)}});
    std::filesystem::create_directories(dir + "tapes");
    for (const char* name : {"W01L01", "W01L02", "W01L03", "W02L01"})
        std::ofstream(dir + "tapes/" + name + ".tape") << "50 down\n52 up\n";

    const auto r =
        runTool({"levels", "--check", "--level-file", levels, "--tapes", dir + "tapes", "--jobs", "4"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    struct Case {
        const char* line;
        bool expected;
    };
    const Case cases[] = {
        {"problem: W01 L01: tap at frame 50 lands at y ", true},
        {"problem: W01 L02: tap at frame", false},
        {"problem: W02 L01: tap at frame", false},
        {"problem: W01 L03: the hero dies within 2 s without a tap", true},
        {"problem: W01 L02: the hero dies", false},
        {"problem: W01 L02: tape lasts 2.0 s, want 15.0", true},
        {"problem: world 2: median difficulty not above the previous world's", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.out.find(c.line) != std::string::npos, c.expected) << c.line << "\n" << r.out;
}

} // namespace
