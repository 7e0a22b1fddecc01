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
    // One job: with several, which of two one-tap finishes comes first depends on timing.
    // Both ways of trying the run without a tap must drop the same ones: a job walking the run
    // and keeping the state before each tap for the jobs, and a process of its own walking it.
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "levels.plist", {{"W01 L01", tooltest::narrowGapLevel()}});
    for (const std::vector<std::string>& way :
         std::vector<std::vector<std::string>>{{}, {"--no-snapshots"}}) {
        std::vector<std::string> args = {"solve", "W01 L01", "--level-file", levels, "--jobs", "1"};
        args.insert(args.end(), way.begin(), way.end());
        const auto r = runTool(args);
        const std::string named = way.empty() ? "kept states" : way.front();
        ASSERT_EQ(r.status, 0) << named << ": " << r.out << r.err;
        EXPECT_NE(r.out.find("solved W01 L01: 1 taps\nframes: 190\n"), std::string::npos)
            << named << ": " << r.out;
    }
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
    // Jobs keep the states of the nodes they reach and grow them from there; with --keep-mb 1
    // there is room for about one, so nearly every node is played again from the level's start
    // and kept states make way all the time. With --no-snapshots every tap is tried in a process
    // of its own and nodes sleep in processes: with --fork-depth 1 none does, each is grown by
    // playing its taps again; with --asleep 2 all but the best two are then kept as their taps.
    // Each way the search must find the same finish and give the same proof.
    const std::string dir = tooltest::scratchDir();
    const std::string levels =
        tooltest::writeLevelFile(dir + "levels.plist", {{"W01 L01", tooltest::ledgeLevel()},
                                                        {"W01 L02", tooltest::boxedDiamondLevel()}});
    const std::vector<std::vector<std::string>> ways = {{"--keep-mb", "1"},
                                                        {"--no-snapshots"},
                                                        {"--no-snapshots", "--fork-depth", "1"},
                                                        {"--no-snapshots", "--asleep", "2"}};
    for (const std::vector<std::string>& keep : ways) {
        std::string way;
        for (const std::string& a : keep)
            way += a + " ";
        std::vector<std::string> args = {"solve", "W01 L01", "--level-file", levels, "--jobs", "2"};
        args.insert(args.end(), keep.begin(), keep.end());
        const auto found = runTool(args);
        ASSERT_EQ(found.status, 0) << way << ": " << found.out << found.err;
        EXPECT_EQ(resultLine(found.out).rfind("result: finish diamonds: 3 ", 0), 0u)
            << way << ": " << found.out;

        args[1] = "W01 L02";
        args.insert(args.end(), {"--time-limit", "120"});
        const auto boxed = runTool(args);
        EXPECT_EQ(boxed.status, 1) << way << ": " << boxed.out << boxed.err;
        EXPECT_NE(boxed.out.find("W01 L02: diamond at (500, 360) cannot be reached"), std::string::npos)
            << way << ": " << boxed.out;
        EXPECT_EQ(boxed.out.find(" 0 frames played again"), std::string::npos)
            << way << ": nodes were played again: " << boxed.out;
        for (const auto* run : {&found, &boxed}) {
            EXPECT_EQ(run->err.find("crashed"), std::string::npos) << way << ": " << run->err;
            EXPECT_EQ(run->err.find("met again"), std::string::npos) << way << ": " << run->err;
        }
    }
}

TEST(SolveTool, SolvesAShippedLevelWithoutItsTape) {
    // A full-length level: thousands of nodes, most kept as their taps, many first asleep and
    // then kept to make way for better ones.
    const std::string tape = tooltest::scratchDir() + "W01L01.tape";
    const auto solved = runTool({"solve", "W01 L01", "--out", tape, "--jobs", "2", "--time-limit", "240"});
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    EXPECT_EQ(resultLine(solved.out).rfind("result: finish diamonds: 3 ", 0), 0u) << solved.out;
    EXPECT_EQ(solved.err.find("crashed"), std::string::npos) << solved.err;
    EXPECT_EQ(solved.err.find("met again"), std::string::npos) << solved.err;
    const auto replayed = runTool({"replay", "--level", "W01 L01", tape});
    EXPECT_EQ(resultLine(replayed.out), resultLine(solved.out)) << replayed.err;
}

TEST(SolveTool, RefusesBadArgumentsAndMissingLevelFiles) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"solve"},
             {"solve", "W01 L01", "--diamonds", "three"},
             {"solve", "W01 L01", "--jobs", "0"},
             {"solve", "W01 L01", "--fork-depth", "0"},
             {"solve", "W01 L01", "--asleep", "0"},
             {"solve", "W01 L01", "--keep-mb", "0"},
             {"solve", "W01 L01", "--time-limit", "-1"},
             {"solve", "W01 L01", "--level-file", "/no/such/levels.plist"},
         }) {
        const auto r = runTool(args);
        EXPECT_EQ(r.status, 2) << args.back() << ": " << r.out << r.err;
    }
}

} // namespace
