// Damaged, truncated and oddly typed saves and catalogues, and a process killed while saving:
// the game must start, say what happened, and keep what the player had recorded.
#include "support/GameTestEnv.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using gametest::GameTest;
using gametest::levelEntry;

namespace {

// Puts bad or odd files where the game expects its save and skin catalogue, relaunches, and checks
// both the recovered state and the log. The damage tests share one pattern: drop the manager,
// write a good file so that the backup is good, overwrite the main file with writeRaw, then
// relaunch. The last test forks a child that saves while the parent kills it, and reads the save
// afterwards.
class RobustnessTest : public GameTest {
  protected:
    // Records two results, so that the save's backup holds the first one.
    void recordTwoResults() {
        GameManager* gm = GameManager::shared();
        gm->setStatusForLevel("W01 L01", "complete", 3);
        gm->setStatusForLevel("W01 L02", "open", 0);
    }
    static std::vector<std::pair<const char*, std::string>> damagedFiles(const std::string& good) {
        // The garbage is given an explicit length because its first byte is zero; without the
        // length the string would end there and repeat the empty case. The last case is
        // well-formed XML whose top value has the wrong type, so parsing alone does not reject it.
        return {
            {"empty", ""},
            {"truncated", good.substr(0, good.size() / 3)},
            {"garbage", std::string("\0\1\2garbage\xff", 12)},
            {"array at the top", plist::toXml(Value(ValueVector{Value(1)}))},
        };
    }
};

} // namespace

TEST_F(RobustnessTest, ADamagedSaveIsSetAsideAndItsBackupUsed) {
    recordTwoResults();
    const std::string good = readRaw(savePath());
    auto cases = damagedFiles(good);
    ValueMap noLevels;
    // The file parses and the key is there, but its value is text, so the loader has to check the
    // type as well.
    noLevels.insert("levels", Value("forty"));
    cases.emplace_back("levels is not an array", plist::toXml(Value(noLevels)));
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Drops the running manager before its files are swapped, so the relaunch builds its state
        // from the disk.
        GameManager::resetSharedForTests();
        FileUtils::getInstance()->writeStringToFile(good, savePath()); // .bak = the good save too
        writeRaw(savePath(), bytes);
        // The search below must find messages from this launch, not from an earlier case.
        logText.clear();
        GameManager* gm = relaunch();
        EXPECT_EQ(gm->getStatusForLevel("W01 L01"), "complete");
        EXPECT_EQ(gm->getValueFromLevel("W01 L01"), 3);
        EXPECT_NE(logText.find("moved aside"), std::string::npos) << logText;
        EXPECT_NE(logText.find("restored from its backup"), std::string::npos) << logText;
        EXPECT_TRUE(exists(savePath() + ".corrupt")) << "the damaged file is kept";
        // Clears the way for the next case, which has to produce its own set-aside file.
        std::filesystem::remove(savePath() + ".corrupt");
    }
}

TEST_F(RobustnessTest, ADamagedSaveWithoutBackupStartsFromTheAssetCopy) {
    GameManager::shared();
    writeRaw(savePath(), "<?xml version=\"1.0\"?><plist><dict><key>levels</key><array><dict>");
    // Without this the loader would restore the backup and never reach the asset copy.
    std::filesystem::remove(savePath() + ".bak");
    GameManager* gm = relaunch();
    EXPECT_EQ(gm->getStatusForLevel("W01 L01"), "open");
    // Four worlds of ten levels.
    EXPECT_EQ(gm->getLevelsProgressMap().at("levels").asValueVector().size(), 40u);
    EXPECT_NE(logText.find("starting again from res/plists/KorvoLevelsSave.plist"), std::string::npos)
        << logText;
    EXPECT_TRUE(exists(savePath() + ".corrupt"));
    EXPECT_EQ(readPlist(savePath()), gm->getLevelsProgressMap()) << "a good save is written at once";
}

TEST_F(RobustnessTest, ADamagedCatalogueIsSetAsideAndTheOpenedSkinsKept) {
    GameManager::shared()->openSkin("hero7");
    GameManager::shared()->openSkin("hero8"); // the backup has hero7
    const std::string good = readRaw(skinsPath());
    auto cases = damagedFiles(good);
    ValueMap noSkins;
    // The misspelled key leaves a valid dictionary that has no "skins" entry.
    noSkins.insert("skinz", Value(ValueVector()));
    cases.emplace_back("no skins array", plist::toXml(Value(noSkins)));
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        GameManager::resetSharedForTests();
        // Writes the good catalogue over itself, which brings hero8 into the backup too. With the
        // earlier backup, which has just hero7, the hero8 check below would fail.
        FileUtils::getInstance()->writeStringToFile(good, skinsPath());
        writeRaw(skinsPath(), bytes);
        logText.clear();
        GameManager* gm = relaunch();
        EXPECT_TRUE(gm->isOpenSkin("hero7"));
        EXPECT_TRUE(gm->isOpenSkin("hero8"));
        EXPECT_EQ(gm->getSkinsDict()->get().at("skins").asValueVector().size(), 25u);
        EXPECT_NE(logText.find("moved aside"), std::string::npos) << logText;
        std::filesystem::remove(skinsPath() + ".corrupt");
    }
}

TEST_F(RobustnessTest, OddlyTypedEntriesAreReadWithFallbacks) {
    ValueMap numberName;
    numberName.insert("name", Value(5));
    numberName.insert("status", Value("open"));
    ValueMap noStatus;
    noStatus.insert("name", Value("W02 L01"));
    noStatus.insert("value", Value("2"));
    Value first = levelEntry("W01 L01", "complete", 1);
    first.asValueMap().insert("value", Value("3"));
    ValueMap save;
    save.insert("levels", Value(ValueVector{first, Value("junk"), Value(numberName), Value(noStatus),
                                            Value(ValueVector{Value(1)})}));
    // The first launch comes before the odd save is written, so it is the relaunch that has to
    // read it.
    GameManager::shared();
    FileUtils::getInstance()->writeValueMapToFile(save, savePath());
    GameManager* gm = relaunch();

    EXPECT_EQ(gm->getValueFromLevel("W01 L01"), 3) << "numbers stored as text";
    // 3 from the text "3" plus 2 from the text "2". The entry named 5 has no value and adds
    // nothing, and the text and array entries are skipped.
    EXPECT_EQ(gm->getSumValues(), 5);
    EXPECT_EQ(gm->getStatusForLevel("5"), "open");
    EXPECT_EQ(gm->getStatusForLevel("W02 L01"), "closed") << "a level without a status is not reachable";
    EXPECT_EQ(gm->getIndexLastWorldOpen(), 0);
    gm->setStatusForLevel("W02 L01", "open", 1);
    EXPECT_EQ(gm->getStatusForLevel("W02 L01"), "open");
    // The offered 1 is below the stored "2", so the text value also takes part in the best-count
    // rule.
    EXPECT_EQ(gm->getValueFromLevel("W02 L01"), 2);
    EXPECT_FALSE(gm->isWorldComplete(2));
    EXPECT_FALSE(gm->isAllLevelsIsComplete(false));

    // A catalogue entry with numbers and missing keys.
    ValueMap odd;
    // This entry has a number for its name and a boolean for isOpen, and no filename, colour or
    // type.
    odd.insert("name", Value(12));
    odd.insert("isOpen", Value(true));
    gm->getSkinsDict()->get()["skins"].asValueVector().push_back(Value(odd));
    gm->getSkinsDict()->get()["skins"].asValueVector().push_back(Value("junk"));
    EXPECT_TRUE(gm->isOpenSkin("12"));
    gm->setSkin("12");
    EXPECT_EQ(gm->getCurrentSkinFilename(), "");
    EXPECT_EQ(gm->getCurrentSkinColor(), Color3B::WHITE);
    // Neither added entry is marked to go first, so the sort has nothing to move and must get past
    // the text entry.
    EXPECT_FALSE(gm->sortSkins());
}

TEST_F(RobustnessTest, DiamondCountsOutsideZeroToThreeReadAsTheNearestCount) {
    ValueVector levels;
    // The index maps to names in tens: 0 is W01 L01, 10 is W02 L01 and 39 is W04 L10. The value is
    // the largest int, so even two of them added unclamped would overflow.
    for (int i = 0; i < 40; ++i)
        levels.push_back(
            levelEntry(GameManager::getLevelName(i / 10 + 1, i % 10 + 1), "complete", 2147483647));
    levels[1].asValueMap().insert("value", Value(-4));
    // The largest 64-bit unsigned number would turn into -1 in a plain cast to int and count as 0;
    // it has to read as 3. The text in the next line is also too large for an int.
    levels[2].asValueMap().insert("value", Value::unsignedInteger(18446744073709551615ull));
    levels[3].asValueMap().insert("value", Value("99999999999"));
    ValueMap save;
    save.insert("levels", Value(levels));
    GameManager::shared();
    FileUtils::getInstance()->writeValueMapToFile(save, savePath());
    GameManager* gm = relaunch();

    // W01 L02 with its -4 adds 0 and the other 39 levels add 3 each, which makes 117.
    EXPECT_EQ(gm->getSumValues(), 39 * 3) << "no overflow, and -4 counts as none";
    EXPECT_EQ(gm->getValueFromLevel("W01 L02"), 0);
    EXPECT_EQ(gm->getValueFromLevel("W01 L03"), 3);
    // Nine levels at 3 and one at 0.
    EXPECT_EQ(gm->getCountCollectDiamondsInWorld(1), 27);
    EXPECT_FALSE(gm->isAllLevelsIsComplete(true));
    gm->setStatusForLevel("W01 L02", "complete", 1);
    EXPECT_EQ(gm->getValueFromLevel("W01 L02"), 1) << "a negative count is beaten by any result";
}

// A child process records levels one by one and tells the parent after each save; the parent
// kills it at a random moment. Whatever the moment, the save must load without repair and
// hold every level the child had finished recording.
TEST_F(RobustnessTest, KillingTheProcessWhileSavingNeverLosesARecordedLevel) {
    AudioEngine::getInstance()->setBackend(std::make_unique<NullAudioBackend>()); // no sound threads to fork
    // The fixed seed repeats the same waits on every execution, though the exact moment of a kill
    // still depends on the scheduler.
    std::mt19937 rng(20261222);
    const int kRuns = 60;
    int killedMidway = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Starts each run without a save or a backup, so levels recorded in an earlier run cannot
        // hide a loss in this one.
        for (const char* suffix : {"", ".bak"})
            std::filesystem::remove(savePath() + suffix);
        GameManager* gm = relaunch();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            setLogSink([](LogLevel, const std::string&) {}, false);
            for (int i = 0; i < 40; ++i) {
                // Values cycle through 1, 2 and 3 (index 5 gives 3), so the check after the kill
                // can also notice a wrong count.
                gm->setStatusForLevel(GameManager::getLevelName(i / 10 + 1, i % 10 + 1), "complete",
                                      1 + i % 3);
                unsigned char done = static_cast<unsigned char>(i);
                // The byte goes out after setStatusForLevel has returned, so a level is reported
                // only when its save is done. _exit ends the child without running the exit
                // handlers and test teardown it inherited from the parent.
                if (write(fds[1], &done, 1) != 1) _exit(2);
            }
            _exit(0);
        }
        // The parent's copy of the write end has to be closed, or the draining loop below would
        // never see the end of the pipe and would block.
        close(fds[1]);
        // Wait for a random number of finished saves, then kill a random moment later, so
        // the kill lands inside the run however busy the machine is.
        const int waitFor = std::uniform_int_distribution<int>(0, 38)(rng);
        int acknowledged = 0;
        unsigned char b;
        while (acknowledged < waitFor && read(fds[0], &b, 1) == 1)
            acknowledged = b + 1;
        usleep(std::uniform_int_distribution<int>(0, 400)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Reports sent between the wait and the kill are still in the pipe. Those levels were
        // saved as well, so they must be counted before the check.
        while (read(fds[0], &b, 1) == 1)
            acknowledged = b + 1;
        close(fds[0]);
        // Runs where nothing or everything was reported do not show a kill between saves, so they
        // are not counted.
        if (acknowledged > 0 && acknowledged < 40) ++killedMidway;

        logText.clear();
        gm = relaunch();
        EXPECT_EQ(logText.find("damaged"), std::string::npos) << logText;
        // Stops at the last reported level. The one being saved at the kill may or may not be in
        // the file, and either is allowed.
        for (int i = 0; i < acknowledged; ++i) {
            const std::string name = GameManager::getLevelName(i / 10 + 1, i % 10 + 1);
            EXPECT_EQ(gm->getStatusForLevel(name), "complete") << name;
            EXPECT_EQ(gm->getValueFromLevel(name), 1 + i % 3) << name;
        }
    }
    // More than 15 of the 60 runs must end midway; otherwise the test could pass without having
    // interrupted any saving.
    EXPECT_GT(killedMidway, kRuns / 4) << "the kills should mostly land while the child is saving";
}
