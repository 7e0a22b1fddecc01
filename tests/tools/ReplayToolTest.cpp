// korvo-tool replay is CI's tape check: every shipped tape, played in one process, must
// finish its level with all three diamonds on the frame its header recorded, and give the
// same line as a process of its own (so nothing of one run leaks into the next).
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using tooltest::runTool;

namespace {

namespace fs = std::filesystem;

const fs::path kTapes = fs::path(KORVO_SOURCE_DIR) / "tapes";

std::vector<fs::path> shippedTapes() {
    std::vector<fs::path> tapes;
    for (const auto& e : fs::directory_iterator(kTapes))
        if (e.path().extension() == ".tape") tapes.push_back(e.path());
    std::sort(tapes.begin(), tapes.end());
    return tapes;
}

std::string recordedResult(const fs::path& tape) {
    std::ifstream in(tape);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# result: ", 0) == 0) return line.substr(2);
    return {};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(ReplayTool, EveryShippedTapeFinishesAsRecordedAndAsInAProcessOfItsOwn) {
    const auto tapes = shippedTapes();
    ASSERT_GE(tapes.size(), 5u);
    const tooltest::ToolRun all = runTool({"replay", "--all", "--tapes", kTapes.string()});
    ASSERT_EQ(all.status, 0) << all.err;
    const auto out = lines(all.out);
    ASSERT_EQ(out.size(), tapes.size() + 1) << all.out;
    EXPECT_EQ(out.back().rfind("total: " + std::to_string(tapes.size()) + " tapes, ", 0), 0u) << out.back();

    for (std::size_t i = 0; i < tapes.size(); ++i) {
        const fs::path& tape = tapes[i];
        SCOPED_TRACE(tape.filename().string());
        const std::string result = recordedResult(tape);
        EXPECT_EQ(result.rfind("result: finish diamonds: 3 ", 0), 0u) << result;
        EXPECT_EQ(out[i], tape.filename().string() + ": " + result);
        const tooltest::ToolRun alone = runTool({"replay", "--level", tape.stem().string(), tape.string()});
        EXPECT_EQ(alone.status, 0) << alone.err;
        EXPECT_EQ(alone.out, result + "\n");
    }
}

// The second tapes take each level's safe way: they finish as recorded and leave at least one
// diamond behind.
TEST(ReplayTool, SafeRouteTapesFinishWithFewerDiamonds) {
    const fs::path safe = kTapes / "safe";
    const tooltest::ToolRun all = runTool({"replay", "--all", "--tapes", safe.string()});
    ASSERT_EQ(all.status, 0) << all.err;
    const auto out = lines(all.out);
    ASSERT_GE(out.size(), 2u) << all.out;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        SCOPED_TRACE(out[i]);
        const std::string name = out[i].substr(0, out[i].find(':'));
        int diamonds = -1;
        EXPECT_EQ(std::sscanf(out[i].c_str() + name.size(), ": result: finish diamonds: %d ", &diamonds), 1);
        EXPECT_GE(diamonds, 0);
        EXPECT_LT(diamonds, 3);
        EXPECT_EQ(out[i], name + ": " + recordedResult(safe / name));
    }
}

TEST(ReplayTool, TheSameTapeTwiceInOneProcessGivesTheSameLineTwice) {
    // Each run leaves a save, counters and random numbers behind for the next.
    const std::string tape = (kTapes / "W01L01.tape").string();
    const tooltest::ToolRun r = runTool({"replay", "--level", "W01 L01", tape, tape, tape});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0], "W01L01.tape: " + recordedResult(tape));
    EXPECT_EQ(out[1], out[0]);
    EXPECT_EQ(out[2], out[0]);
}

TEST(ReplayTool, RefusesWhatItCannotPlayBeforePlayingAnything) {
    const std::string dir = tooltest::scratchDir();
    std::ofstream(dir + "broken.tape") << "12 sideways\n";
    fs::create_directories(dir + "unnamed");
    std::ofstream(dir + "unnamed/nolevel.tape") << "10 down\n12 up\n";
    const std::string good = (kTapes / "W01L01.tape").string();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"replay", good}, "--level"},
        {{"replay", "--level", "W09 L99", good}, "--level"},
        {{"replay", "--level", "W01 L01"}, "--level"},
        {{"replay", "--level", "W01 L01", good, dir + "broken.tape"}, "broken.tape"},
        {{"replay", "--level", "W01 L01", dir + "missing.tape"}, "missing.tape"},
        {{"replay", "--all", "--tapes", dir + "unnamed"}, "nolevel.tape"},
        {{"replay", "--all", good}, "--all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const tooltest::ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "") << "nothing is played";
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

} // namespace

// Each run plays in a data folder of its own, which must be gone when the tool is: hundreds of
// tape checks a day would otherwise fill the temporary folder.
TEST(ReplayTool, ReplayAndAutopilotRemoveTheDataFoldersTheyMake) {
    const fs::path tmp = fs::path(tooltest::scratchDir()) / "tmp";
    fs::create_directories(tmp);
    const char* dataDir = std::getenv("KORVO_DATA_DIR");
    const std::string savedDataDir = dataDir ? dataDir : "";
    unsetenv("KORVO_DATA_DIR"); // with it the tool would use that folder and make none
    setenv("TMPDIR", tmp.c_str(), 1);
    const tooltest::ToolRun replay = runTool({"replay", "--level", "1-2", (kTapes / "W01L02.tape").string()});
    const tooltest::ToolRun refused = runTool({"replay", "--level", "1-2", (tmp / "none.tape").string()});
    const tooltest::ToolRun autopilot = runTool({"autopilot", "--level", "1-1", "R:0:0"});
    unsetenv("TMPDIR");
    if (!savedDataDir.empty()) setenv("KORVO_DATA_DIR", savedDataDir.c_str(), 1);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(autopilot.status, -1) << autopilot.err;
    EXPECT_TRUE(fs::is_empty(tmp)) << (fs::directory_iterator(tmp) == fs::directory_iterator()
                                           ? std::string()
                                           : fs::directory_iterator(tmp)->path().string());
}
