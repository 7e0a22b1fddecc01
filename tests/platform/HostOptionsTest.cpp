/*
 * Checks how command-line arguments become host options and when a run has to stop.
 * parseCommandLine returns the options together with an error text, which is empty on success, so
 * the tests look at the error before they trust the values. runFrameLimit then takes the parsed
 * options and the last frame of a replay, if there is one, and gives the frame limit or none.
 */
#include "platform/HostOptions.h"

#include <gtest/gtest.h>

using platform::parseCommandLine;

TEST(HostOptions, DefaultsAreTheDesktopWindow) {
    auto r = parseCommandLine({});
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.options.windowWidth, 1136);
    EXPECT_EQ(r.options.windowHeight, 640);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames.has_value());
}

TEST(HostOptions, ReadsEveryOption) {
    auto r = parseCommandLine({"--window", "1920x1080", "--fullscreen", "--res-dir", "/r", "--data-dir", "/d",
                               "--headless", "--frames", "120", "--screenshot", "/tmp/x.png", "--seed", "42",
                               "--level", "2-3", "--replay", "t.tape"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    const auto& o = r.options;
    EXPECT_EQ(o.windowWidth, 1920);
    EXPECT_EQ(o.windowHeight, 1080);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.resDir, "/r");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.headless);
    // The fallback 0 differs from the expected count, so a missing value fails the check instead
    // of throwing.
    EXPECT_EQ(o.frames.value_or(0), 120u);
    EXPECT_EQ(o.screenshot, "/tmp/x.png");
    EXPECT_EQ(o.seed.value_or(0), 42u);
    EXPECT_EQ(o.level, "2-3");
    EXPECT_EQ(o.replay, "t.tape");
    EXPECT_TRUE(o.windowSizeGiven);
    EXPECT_FALSE(parseCommandLine({}).options.windowSizeGiven) << "without --window the last size is used";
    EXPECT_EQ(parseCommandLine({"--language", "ru"}).options.language, "ru");
    EXPECT_EQ(parseCommandLine({"--language", "auto"}).options.language, "auto");
    EXPECT_EQ(parseCommandLine({"--frame-work", "w.txt"}).options.frameWork, "w.txt");
}

TEST(HostOptions, RejectsWhatItCannotUse) {
    // Each entry is a whole command line with one reason to fail: a malformed or out-of-range
    // value, an option without its value, or an unknown option. 99999999999 is more than 32 bits
    // can hold, and a picture at frame 11 could never be taken in a run of 10 frames.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "big"},
        {"--window", "10x10"},
        {"--window", "800x"},
        {"--frames", "-3"},
        {"--frames", "12abc"},
        {"--seed", "99999999999"},
        {"--frames"},
        {"--res-dir"},
        {"--what"},
        {"--world", "0"},
        {"--world", "6"},
        {"--frames", "10", "--screenshot", "late.png@11"},
        {"--language", "French"},
        {"--language", "f"},
        {"--language", "../x"},
        {"--language"},
        {"--frame-work"},
    };
    for (const auto& args : bad) {
        auto r = parseCommandLine(args);
        EXPECT_FALSE(r.error.empty()) << args.front();
    }
}

TEST(HostOptions, ScreenshotsAtFramesWorldAndDeveloperItems) {
    auto r =
        parseCommandLine({"--screenshot", "b.png@30", "--screenshot", "end.png", "--screenshot", "a.png@5",
                          "--screenshot", "odd@name.png", "--world", "3", "--dev", "--scene", "levels"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    const auto& o = r.options;
    ASSERT_EQ(o.frameShots.size(), 2u);
    EXPECT_EQ(o.frameShots[0].path, "a.png") << "pictures are taken in frame order";
    EXPECT_EQ(o.frameShots[0].frame, 5u);
    EXPECT_EQ(o.frameShots[1].path, "b.png");
    EXPECT_EQ(o.screenshot, "odd@name.png") << "an '@' without a frame number is part of the name";
    EXPECT_EQ(o.world.value_or(0), 3);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.scene, "levels");
}

TEST(HostOptions, UnattendedRunsStopByOneRuleOnEveryHost) {
    // One command line, the replay's last frame if there is a replay, and the limit expected; an
    // empty limit means the run goes on until it is closed.
    struct Case {
        std::vector<std::string> args;
        std::optional<uint64_t> replayLast;
        std::optional<uint64_t> limit;
    };
    // A replay ending at frame 250 gets the grace frames on top, while a picture asked for at
    // frame 900 keeps a headless run going until then.
    const std::vector<Case> cases = {
        {{}, std::nullopt, std::nullopt}, // a player's run never stops by itself
        {{"--headless"}, std::nullopt, platform::kDefaultHeadlessFrames},
        {{"--headless"}, 250, 250 + platform::kReplayGraceFrames},
        {{"--frames", "90"}, 250, 90}, // the count asked for wins over the replay's
        {{"--headless", "--screenshot", "a.png@900"}, std::nullopt, 900},
    };
    for (const Case& c : cases) {
        auto r = parseCommandLine(c.args);
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(platform::runFrameLimit(r.options, c.replayLast), c.limit)
            << ::testing::PrintToString(c.args);
    }
}
