// korvo-tool runs: a replay in the game keeps its best run in the data folder; the tool lists
// it and writes it out as a tape that, replayed in a fresh folder, ends with the same line.
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using tooltest::runProgram;
using tooltest::runTool;

namespace {

namespace fs = std::filesystem;

// Plays a shipped tape in the real game, then checks that the tool can list the run that was kept
// and export it as a tape with the same outcome. The steps depend on each other: the game fills
// the data folder, the list and the export read it, and the exported tape goes back into the game.
// The result line of the first play is the reference for everything after it.
const std::string kGame = std::string(KORVO_BINARY_DIR) + "/korvo";
const std::string kTape = std::string(KORVO_SOURCE_DIR) + "/tapes/W01L01.tape";

// Skips empty lines, so a trailing blank line does not hide the result; gives an empty string if
// there is no text.
std::string lastLine(const std::string& text) {
    std::string line, last;
    std::istringstream in(text);
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

TEST(RunsTool, ListsTheBestRunsAndExportsOneAsATapeThatReplaysIt) {
    const std::string scratch = tooltest::scratchDir();
    const std::string data = scratch + "data", again = scratch + "again", out = scratch + "best.tape";

    // The scratch folder exists but holds no runs, which is not an error; a folder that does not
    // exist is refused at the end of the test.
    const tooltest::ToolRun none = runTool({"runs", "--data-dir", scratch});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("no best runs"), std::string::npos) << none.out;

    const tooltest::ToolRun played =
        runProgram(kGame, {"--headless", "--level", "1-1", "--replay", kTape, "--data-dir", data});
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string result = lastLine(played.out);
    ASSERT_EQ(result, "result: finish diamonds: 3 frames: 2639");

    const tooltest::ToolRun list = runTool({"runs", "--data-dir", data});
    ASSERT_EQ(list.status, 0) << list.err;
    // The time follows from the frames at 60 a second: 2639 / 60 = 43.98.
    EXPECT_EQ(list.out, "W01 L01: time 00:43.98 frames 2639 diamonds 3 taps 18 skin hero1\n");

    // Both spellings mean the same level, and the exported tape must carry the full name either
    // way.
    for (const char* name : {"W01 L01", "1-1"}) {
        SCOPED_TRACE(name);
        // Without this the second pass could read the tape left by the first and hide an export
        // that wrote nothing.
        fs::remove(out);
        const tooltest::ToolRun exported =
            runTool({"runs", "--data-dir", data, "--export", name, "--out", out});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::string tape = tooltest::slurp(out);
        EXPECT_NE(tape.find("# level W01 L01\n"), std::string::npos) << tape;
        EXPECT_NE(tape.find("# " + result + "\n"), std::string::npos) << tape;
        // Plays into another folder, so the run in the first one stays as it was for the next
        // export.
        const tooltest::ToolRun replayed =
            runProgram(kGame, {"--headless", "--level", "1-1", "--replay", out, "--data-dir", again});
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(lastLine(replayed.out), result);
    }

    const tooltest::ToolRun missing =
        runTool({"runs", "--data-dir", data, "--export", "W02 L05", "--out", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no best run of \"W02 L05\""), std::string::npos) << missing.err;
    // An export without --out, an unknown option and a folder that does not exist. The first
    // element spells out its type so that the loop can deduce the type of the list.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"runs", "--export", "1-1"},
                                                {"runs", "--frobnicate"},
                                                {"runs", "--data-dir", scratch + "nowhere"}}) {
        EXPECT_NE(runTool(bad).status, 0) << bad.back();
    }
}

} // namespace
