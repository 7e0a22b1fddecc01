// The best-run file: the path packs and reads back exactly, a run is kept only when it beats
// the stored one, and a damaged file never stops a level (it is set aside and said so).
#include "game/BestRun.h"

#include "engine/base/Value.h"
#include "engine/storage/FileUtils.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using ghostpath::Sample;

namespace {

// Checks the packing of a run's path, the text of its time and the store that keeps one best run
// per level. Two builders make repeatable runs: the path is computed from the frame number alone,
// and a run wraps such a path with its key, score and taps. The path tests encode and decode in
// memory, while the store tests write real files in a sandbox, damage them and load them again.
// Samples are quantised when they are built, so what is read back can be compared exactly.
std::vector<Sample> wavyPath(int frames) {
    std::vector<Sample> path;
    for (int i = 0; i < frames; ++i) {
        // Runs both ways, climbs, falls below zero, tumbles round past 360 and hides a while.
        const float t = float(i);
        // Decoding gives back quantised samples, so unrounded ones would fail the exact
        // comparisons. The height starts at -50, peaks near frame 825 and is below zero again from
        // about frame 1635; the sample is hidden for the last 10 of each 90 frames.
        path.push_back(ghostpath::quantised(
            {480 + 400 * std::sin(t / 37), -50 + t * 3.3f - 0.002f * t * t, t * 8.571428f, i % 90 < 80}));
    }
    return path;
}

BestRun makeRun(const std::string& key, int diamonds, int frames) {
    BestRun run;
    run.key = key;
    run.diamonds = diamonds;
    run.frames = frames;
    run.skin = "hero1";
    // The taps stay in rising order for the lengths used here: the shortest run, 50 frames, gives
    // 10, 14, 25 and 28.
    run.taps = {10, 14, uint32_t(frames / 2), uint32_t(frames / 2 + 3)};
    // One sample more than there are frames, for the start and the end of the run: 120 frames need
    // 121 samples.
    run.path = wavyPath(frames + 1);
    return run;
}

TEST(GhostPath, ReadsBackEveryFrameAsQuantised) {
    // Covers a turn across 360 in both senses of the number (359.97 to 0.02), a hidden sample, a
    // negative angle and jumps of up to two million units between neighbours.
    const std::vector<Sample> raw = {
        {0, 0, 0, true},
        {12.03f, 5.5f, 359.97f, true},
        {12.03f, 5.5f, 0.02f, false},
        {-300.4f, 9000.7f, 180, true},
        {-300.4f, -1e6f, 181, true},
        {1e6f, 1e6f, -90, true},
    };
    std::vector<Sample> q;
    for (const Sample& s : raw) {
        q.push_back(ghostpath::quantised(s));
        EXPECT_NEAR(q.back().x, s.x, 1.0 / 32) << s.x;
        EXPECT_GE(q.back().rotation, 0);
        // The bound is strict: if 359.97 rounds up, it has to become 0 and not 360.
        EXPECT_LT(q.back().rotation, 360);
    }
    auto back = ghostpath::decode(ghostpath::encode(q), q.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, q);
    // A quantised path packs to itself: quantising twice changes nothing.
    EXPECT_EQ(ghostpath::encode(raw), ghostpath::encode(q));

    const std::vector<Sample> long_ = wavyPath(5 * 60 * 60);
    const std::vector<uint8_t> bytes = ghostpath::encode(long_);
    // Five minutes at 60 frames a second are 18000 samples, so the limit is 108000 bytes.
    EXPECT_LT(bytes.size(), long_.size() * 6) << "five minutes stay a few tens of kilobytes";
    back = ghostpath::decode(bytes, long_.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, long_);
}

TEST(GhostPath, RefusesBytesThatAreNotThePath) {
    const std::vector<Sample> path = wavyPath(40);
    const std::vector<uint8_t> bytes = ghostpath::encode(path);
    std::string error;
    // Cuts to nothing, to one byte, to half and by a single byte, each of which must be reported
    // as cut short.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(ghostpath::decode(shorter, path.size(), &error)) << cut;
        EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ghostpath::decode(longer, path.size(), &error));
    // The number of samples comes from the caller, so a count that is too small leaves bytes over,
    // and that is refused just like the added byte above.
    EXPECT_FALSE(ghostpath::decode(bytes, path.size() - 1, &error)) << "fewer frames than the bytes hold";
    EXPECT_FALSE(ghostpath::decode(bytes, std::size_t(1) << 40, &error)) << "a count the bytes cannot hold";
    std::vector<uint8_t> endless(30, 0xff); // a number that never ends
    EXPECT_FALSE(ghostpath::decode(endless, 3, &error));
    // Unlike the endless run of 0xff above, this number does end, at the 0x01, and bytes follow
    // it. The refusal therefore has to come from its size.
    std::vector<uint8_t> lowest(9, 0xff); // the most negative difference there is
    lowest.push_back(0x01);
    lowest.insert(lowest.end(), {0, 0});
    EXPECT_FALSE(ghostpath::decode(lowest, 1, &error));
    // encode accepts this position, so the limit is kept by decode. Positions of one million
    // either way passed in the test above.
    std::vector<uint8_t> far = ghostpath::encode({{3e9f, 0, 0, true}});
    EXPECT_FALSE(ghostpath::decode(far, 1, &error)) << "outside any level";
}

// Hundredths are cut off, not rounded: 59 frames are 98.33 hundredths and read as 98. Minutes run
// on past 59 with no hours, and a negative count reads as zero.
TEST(BestRunTime, ReadsAsMinutesSecondsAndHundredths) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00.00"},    {1, "00:00.01"},    {59, "00:00.98"},           {60, "00:01.00"},
        {2639, "00:43.98"}, {3600, "01:00.00"}, {60 * 60 * 60, "60:00.00"}, {-5, "00:00.00"},
    };
    for (const auto& [frames, text] : cases)
        EXPECT_EQ(bestrun::formatTime(frames), text) << frames;
}

class BestRunStoreTest : public korvo::test::Sandbox {
  protected:
    // Asks the store for the path, so the file a test damages is the one that load opens.
    std::string file(const char* key = "W01 L02") { return bestrun::pathFor(key); }
};

TEST_F(BestRunStoreTest, KeepsOnlyARunThatBeatsTheStoredOne) {
    EXPECT_EQ(file("W01 L02"), dir + "runs/W01L02.plist");
    EXPECT_EQ(file("W01 L02@85"), dir + "runs/W01L02@85.plist");
    EXPECT_EQ(file("../../x"), dir + "runs/x.plist") << "a key never leaves the folder";

    ASSERT_TRUE(bestrun::offer(makeRun("W01 L02", 2, 900)));
    // The order of the cases matters, because each is compared with the last run kept. That is why
    // 3 diamonds in 4999 frames is kept once and then refused as a repeat.
    struct Case {
        int diamonds, frames;
        bool kept;
    } cases[] = {
        {2, 900, false}, // the same again
        {2, 901, false}, // slower
        {1, 300, false}, // faster with fewer diamonds
        {2, 899, true},  // a frame faster
        {3, 5000, true}, // more diamonds, however slow
        {3, 4999, true}, {3, 4999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.diamonds) + " diamonds, " + std::to_string(c.frames) + " frames");
        const BestRun run = makeRun("W01 L02", c.diamonds, c.frames);
        EXPECT_EQ(bestrun::offer(run), c.kept);
        auto stored = bestrun::load("W01 L02");
        ASSERT_TRUE(stored);
        if (c.kept) {
            EXPECT_EQ(stored->diamonds, run.diamonds);
            EXPECT_EQ(stored->frames, run.frames);
            EXPECT_EQ(stored->taps, run.taps);
            EXPECT_EQ(stored->path, run.path);
            EXPECT_EQ(stored->skin, "hero1");
        }
    }
    // keep reports the time of the run just finished next to the stored best, even when that run
    // is not stored.
    const bestrun::Times worse = bestrun::keep(makeRun("W01 L02", 3, 6000));
    EXPECT_FALSE(worse.newBest);
    EXPECT_EQ(worse.frames, 6000);
    EXPECT_EQ(worse.bestFrames, 4999);

    ASSERT_TRUE(bestrun::offer(makeRun("W02 L01", 0, 50)));
    const std::vector<BestRun> all = bestrun::loadAll();
    // The first level has been written four times by now and still counts as one run.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "W01 L02");
    EXPECT_EQ(all[1].key, "W02 L01");
    EXPECT_FALSE(exists(dir + "runs/W01L02.plist.tmp"));
}

TEST_F(BestRunStoreTest, ADamagedFileIsSetAsideAndSaysWhy) {
    const BestRun good = makeRun("W01 L02", 3, 120);
    const std::string xml = [&] {
        bestrun::offer(good);
        return readRaw(file());
    }();
    // A plist that parses but whose path lost its last bytes.
    std::string shortPath = xml;
    {
        // Edits the parsed map and writes it out again, so the plist itself stays well formed and
        // only the path inside is too short.
        engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(file());
        std::vector<uint8_t> bytes = m["path"].asData();
        bytes.resize(bytes.size() - 2);
        m["path"] = engine::Value::data(bytes);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(m, dir + "short.plist"));
        shortPath = readRaw(dir + "short.plist");
    }
    // Changes the first match only, and throws if there is none. The run has 120 frames, 3
    // diamonds and taps at 10, 14, 60 and 63, so neither number can hit a tap by mistake.
    auto replaceIn = [&](std::string s, const std::string& from, const std::string& to) {
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"cut in half", xml.substr(0, xml.size() / 2)},
        {"not a plist", "\x01\x02garbage"},
        {"empty", ""},
        {"path cut short", shortPath},
        {"more frames than the path", replaceIn(xml, "<integer>120</integer>", "<integer>121</integer>")},
        {"four diamonds", replaceIn(xml, "<integer>3</integer>", "<integer>4</integer>")},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // An empty folder for each case: a backup left by the previous one would let load succeed.
        std::filesystem::remove_all(dir + "runs");
        std::filesystem::create_directories(dir + "runs");
        writeRaw(file(), bytes);
        recordLog();
        EXPECT_FALSE(bestrun::load("W01 L02"));
        EXPECT_TRUE(exists(file() + ".corrupt")) << "kept for the player, out of the way";
        EXPECT_FALSE(exists(file()));
        EXPECT_NE(logText.find("W01L02.plist"), std::string::npos) << logText;
        // The next finish is kept as if there had been none.
        EXPECT_TRUE(bestrun::offer(makeRun("W01 L02", 0, 999)));
    }

    // With the copy the last write kept, the previous best comes back.
    std::filesystem::remove_all(dir + "runs");
    ASSERT_TRUE(bestrun::offer(makeRun("W01 L02", 1, 300)));
    // Three diamonds beat one, so this write replaces the 300-frame run, which becomes the backup.
    ASSERT_TRUE(bestrun::offer(good));
    writeRaw(file(), xml.substr(0, 100));
    auto back = bestrun::load("W01 L02");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frames, 300);

    // A file that holds another level's run is not raced on this one.
    std::filesystem::copy_file(file(), file("W01 L03"));
    // The copy is a sound file, but the key stored in it is still W01 L02, so the name of the file
    // alone does not decide whose run it is.
    EXPECT_FALSE(bestrun::load("W01 L03"));
}

} // namespace
