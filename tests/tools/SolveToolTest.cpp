// korvo-tool solve finds taps that finish a level with its diamonds, and says which diamond no
// run can reach. (Solving every shipped level takes minutes: tools/checks/solve-levels.)
#include "LevelFixture.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <regex>

using tooltest::runTool;

namespace {

std::string resultLine(const std::string& out) {
    std::smatch m;
    static const std::regex line("result: [^\n]*");
    return std::regex_search(out, m, line) ? m.str() : std::string();
}

TEST(SolveTool, FindsTapsOnAFixtureAndTheTapeReplaysToTheSameFinish) {
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "levels.plist", {{"W01 L01", tooltest::ledgeLevel()}});
    const std::string tape = dir + "found.tape";
    const auto solved = runTool(
        {"solve", "W01 L01", "--level-file", levels, "--out", tape, "--jobs", "2", "--time-limit", "60"});
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    EXPECT_EQ(resultLine(solved.out).rfind("result: finish diamonds: 3 ", 0), 0u) << solved.out;
    EXPECT_NE(solved.out.find("simulated "), std::string::npos) << "prints the search's figures";
    EXPECT_EQ(solved.err.find("crashed"), std::string::npos) << "no search process lost: " << solved.err;

    const auto replayed = runTool({"replay", "--level", "W01 L01", "--level-file", levels, tape});
    EXPECT_EQ(resultLine(replayed.out), resultLine(solved.out)) << replayed.err;
    EXPECT_NE(tooltest::slurp(tape).find("# " + resultLine(solved.out)), std::string::npos);
}

TEST(SolveTool, KeepsOnlyTheTapsTheRunNeeds) {
    // The search first jumps in place under the ceiling; only the jump through the gap counts.
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "levels.plist", {{"W01 L01", tooltest::narrowGapLevel()}});
    const auto r = runTool({"solve", "W01 L01", "--level-file", levels, "--jobs", "2"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("solved W01 L01: 1 taps\nframes: 190\n"), std::string::npos) << r.out;
}

TEST(SolveTool, NamesTheDiamondNoRunReaches) {
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "levels.plist", {{"W01 L01", tooltest::boxedDiamondLevel()}});
    const auto r =
        runTool({"solve", "W01 L01", "--level-file", levels, "--jobs", "2", "--time-limit", "120"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("W01 L01: diamond at (500, 360) cannot be reached"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("(300, 15)"), std::string::npos)
        << "the diamonds on the floor are reachable: " << r.out;

    // Two diamonds are enough when the third is not asked for.
    const auto two = runTool({"solve", "W01 L01", "--level-file", levels, "--diamonds", "2", "--jobs", "2"});
    EXPECT_EQ(two.status, 0) << two.out << two.err;
    EXPECT_EQ(resultLine(two.out).rfind("result: finish diamonds: 2 ", 0), 0u) << two.out;
}

TEST(SolveTool, NodesGrownByPlayingTheirTapsAgainGiveTheSameAnswers) {
    // With --fork-depth 1 no node waits in a process of its own: each is grown by playing its
    // taps again from the level's start, and must lead to the same finish and the same proof.
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "levels.plist", {{"W01 L01", tooltest::ledgeLevel()},
                                                        {"W01 L02", tooltest::boxedDiamondLevel()}});
    const auto found =
        runTool({"solve", "W01 L01", "--level-file", levels, "--fork-depth", "1", "--jobs", "2"});
    ASSERT_EQ(found.status, 0) << found.out << found.err;
    EXPECT_EQ(resultLine(found.out).rfind("result: finish diamonds: 3 ", 0), 0u) << found.out;
    EXPECT_EQ(found.out.find(" 0 frames played again"), std::string::npos)
        << "nodes were played again: " << found.out;

    const auto boxed = runTool({"solve", "W01 L02", "--level-file", levels, "--fork-depth", "1", "--jobs",
                                "2", "--time-limit", "120"});
    EXPECT_EQ(boxed.status, 1) << boxed.out << boxed.err;
    EXPECT_NE(boxed.out.find("W01 L02: diamond at (500, 360) cannot be reached"), std::string::npos)
        << boxed.out;
    for (const auto* run : {&found, &boxed}) {
        EXPECT_EQ(run->err.find("crashed"), std::string::npos) << run->err;
        EXPECT_EQ(run->err.find("met again"), std::string::npos) << "every node played again: " << run->err;
    }
}

TEST(SolveTool, RefusesBadArgumentsAndMissingLevelFiles) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"solve"},
             {"solve", "W01 L01", "--diamonds", "three"},
             {"solve", "W01 L01", "--jobs", "0"},
             {"solve", "W01 L01", "--fork-depth", "0"},
             {"solve", "W01 L01", "--time-limit", "-1"},
             {"solve", "W01 L01", "--level-file", "/no/such/levels.plist"},
         }) {
        const auto r = runTool(args);
        EXPECT_EQ(r.status, 2) << args.back() << ": " << r.out << r.err;
    }
}

} // namespace
