// Level progress and diamonds: status transitions, value rules, totals, level names and the
// step to the next level. Every change must be in the save file at once.
#include "support/GameTestEnv.h"

using namespace engine;
using gametest::GameTest;

namespace {

// Drives the shared GameManager through its level functions and checks the answers both in memory
// and in the save file. Changes go in by setStatusForLevel, or by editing the map from
// getLevelsProgressMap directly when a test needs a state that the setter would refuse. The saved*
// helpers parse the file again, so they see a change only once it has been written. World and
// level indices start at 0, while level names count from 1.
class ProgressTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gm = GameManager::shared();
    }
    // The save as a new launch would read it.
    std::string savedStatus(const std::string& name) {
        const ValueMap saved = readPlist(savePath());
        for (const Value& e : saved.at("levels").asValueVector()) {
            if (e.asValueMap().at("name").asString() == name) return e.asValueMap().at("status").asString();
        }
        // A word that is no status, so a missing entry cannot pass for a closed level.
        return "absent";
    }
    int savedValue(const std::string& name) {
        const ValueMap saved = readPlist(savePath());
        for (const Value& e : saved.at("levels").asValueVector()) {
            if (e.asValueMap().at("name").asString() == name) return e.asValueMap().at("value").asInt();
        }
        return -1;
    }
    void goTo(int world, int level) {
        gm->setCurrentWorldIndex(world);
        gm->setCurrentLevelIndex(level);
    }
    GameManager* gm = nullptr;
};

} // namespace

TEST_F(ProgressTest, StatusTransitionsNeverDowngradeAndAreSavedAtOnce) {
    const struct {
        const char* from;
        const char* set;
        const char* to;
    } cases[] = {
        {"closed", "open", "open"},       {"closed", "complete", "complete"},
        {"open", "complete", "complete"}, {"open", "open", "open"},
        {"complete", "open", "complete"}, {"complete", "complete", "complete"},
        {"closed", "bogus", "closed"},    {"open", "closed", "open"},
    };
    // Each case replaces the whole levels array with a single entry of value 1, so no case
    // inherits the result of the one before. A status can rise from closed through open to
    // complete but not fall, and a word that is none of these, such as "bogus", changes nothing.
    for (const auto& c : cases) {
        ValueVector levels{gametest::levelEntry("W01 L02", c.from, 1)};
        gm->getLevelsProgressMap().insert("levels", Value(levels));
        gm->setStatusForLevel("W01 L02", c.set, 0);
        EXPECT_EQ(gm->getStatusForLevel("W01 L02"), c.to) << c.from << " + " << c.set;
        EXPECT_EQ(savedStatus("W01 L02"), c.to) << c.from << " + " << c.set;
        EXPECT_EQ(gm->getValueFromLevel("W01 L02"), 1) << "value 0 never lowers the best";
    }
    // The array now holds just W01 L02; a name without an entry reads as "unknown", which differs
    // from "closed".
    EXPECT_EQ(gm->getStatusForLevel("W09 L09"), "unknown");
}

TEST_F(ProgressTest, TheBestDiamondCountOnlyGrowsAndNeverPassesThree) {
    const std::string l = "W01 L01";
    gm->setStatusForLevel(l, "complete", 2);
    // A worse replay: 1 is below the stored 2, so the best stays 2 in memory and on disk.
    gm->setStatusForLevel(l, "complete", 1);
    EXPECT_EQ(gm->getValueFromLevel(l), 2);
    EXPECT_EQ(savedValue(l), 2);
    gm->setStatusForLevel(l, "complete", 3);
    EXPECT_EQ(savedValue(l), 3);
    // Values are clamped before they are stored: 7 becomes 3 here, and -5 becomes 0 below.
    gm->setStatusForLevel("W01 L02", "complete", 7);
    EXPECT_EQ(savedValue("W01 L02"), 3);
    gm->setStatusForLevel("W01 L03", "open", -5);
    EXPECT_EQ(savedValue("W01 L03"), 0);
    // The three levels touched here hold 3, 3 and 0, which makes 6.
    EXPECT_EQ(gm->getSumValues(), 6);
}

TEST_F(ProgressTest, AnEmptyNameWritesNothingButAnUnknownNameStillSaves) {
    // With the file gone, its return is the proof that a call wrote it.
    std::filesystem::remove(savePath());
    gm->setStatusForLevel("", "complete", 3);
    EXPECT_FALSE(exists(savePath()));
    gm->setStatusForLevel("W07 L01", "complete", 3);
    EXPECT_TRUE(exists(savePath()));
    // The unknown name caused a write but added no entry, so its 3 diamonds are not in the total.
    EXPECT_EQ(gm->getSumValues(), 0);
}

TEST_F(ProgressTest, RecordingAFinishOpensTheNextLevel) {
    goTo(0, 0);
    // The gain is measured as a difference, so the check does not depend on what the save held at
    // the start.
    const int before = gm->getSumValues();
    gm->setStatusForLevel(gm->getCurrentLevelName(), "complete", 2);
    const std::string next = gm->getNextLevelName();
    EXPECT_EQ(next, "W01 L02");
    // Completing a level does not open the one after it. The caller has to do that with a second
    // setStatusForLevel, as below.
    EXPECT_EQ(gm->getStatusForLevel(next), "closed");
    gm->setStatusForLevel(next, "open", 0);
    EXPECT_EQ(savedStatus("W01 L02"), "open");
    EXPECT_EQ(gm->getSumValues() - before, 2);
}

TEST_F(ProgressTest, NextLevelNamesAtTheWorldBoundaries) {
    const struct {
        int world, level;
        const char* next;
    } cases[] = {{0, 0, "W01 L02"}, {0, 9, "W02 L01"}, {3, 9, "W05 L01"}, {4, 9, ""}, {2, 4, "W03 L06"}};
    for (const auto& c : cases) {
        goTo(c.world, c.level);
        EXPECT_EQ(gm->getNextLevelName(), c.next) << c.world << "/" << c.level;
    }
    // The name after the fourth world is built by counting, without a look at the save: "W05 L01"
    // is returned although no such entry exists.
    goTo(3, 9);
    EXPECT_EQ(gm->getStatusForLevel(gm->getNextLevelName()), "unknown");
    EXPECT_EQ(GameManager::getLevelName(1, 1), "W01 L01");
    EXPECT_EQ(GameManager::getLevelName(4, 10), "W04 L10");
}

TEST_F(ProgressTest, GoingToTheNextLevelCrossesWorldsUpToTheFifth) {
    const struct {
        int world, level;
        int toWorld, toLevel;
        bool refreshes;
    } cases[] = {{0, 3, 0, 4, false}, {0, 9, 1, 0, true}, {3, 9, 4, 0, true}, {4, 9, 4, 0, false}};
    for (const auto& c : cases) {
        goTo(c.world, c.level);
        // The counter keeps rising over the cases, so each one compares it with its own starting
        // value.
        const int before = refreshCount;
        gm->goNextLevelIndex();
        EXPECT_EQ(gm->getCurrentWorldIndex(), c.toWorld) << c.world << "/" << c.level;
        EXPECT_EQ(gm->getCurrentLevelIndex(), c.toLevel) << c.world << "/" << c.level;
        EXPECT_EQ(refreshCount - before, c.refreshes ? 1 : 0) << c.world << "/" << c.level;
    }
}

TEST_F(ProgressTest, TheStartingWorldIsTheEndOfTheUnbrokenRunOfOpenWorlds) {
    // The result is an index, so 3 means that the fourth world is open.
    EXPECT_EQ(gm->getIndexLastWorldOpen(), 3);
    ValueVector& levels = gm->getLevelsProgressMap()["levels"].asValueVector();
    for (Value& e : levels) {
        if (e.asValueMap().at("name").asString() == "W02 L01")
            e.asValueMap().insert("status", Value("closed"));
    }
    // The run stops at the first world whose opening level is closed, so the worlds behind it no
    // longer count.
    EXPECT_EQ(gm->getIndexLastWorldOpen(), 0) << "a closed second world ends the run";
    levels.push_back(gametest::levelEntry("W05 L01", "open", 0));
    // This also lifts W02 L01 from closed, which joins the run again; with the added fifth world
    // it now reaches index 4. A complete level counts as open here.
    for (Value& e : levels)
        e.asValueMap().insert("status", Value("complete"));
    EXPECT_EQ(gm->getIndexLastWorldOpen(), 4);
}

TEST_F(ProgressTest, WorldTotalsAndCompletion) {
    gm->setStatusForLevel("W02 L01", "complete", 3);
    gm->setStatusForLevel("W02 L05", "complete", 1);
    gm->setStatusForLevel("W01 L02", "complete", 2);
    // Drops the lines logged by the setup, which could name W01 and spoil the search below.
    logText.clear();
    // 3 + 1 from the two W02 levels; the 2 diamonds of W01 L02 stay out. The possible total
    // further down is 10 levels times 3, or 30.
    EXPECT_EQ(gm->getCountCollectDiamondsInWorld(2), 4);
    EXPECT_NE(logText.find("name = W02 L01   value = 3"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("W01"), std::string::npos) << "only the second world's levels count";
    EXPECT_EQ(gm->getCountAllDiamondsInWorld(2), 30);

    EXPECT_TRUE(gm->isWorldComplete(5)) << "no level of the fifth world exists";
    EXPECT_FALSE(gm->isWorldComplete(2));
    // Completion asks for the status alone, so a value of 0 is enough.
    for (int l = 1; l <= 10; ++l)
        gm->setStatusForLevel(GameManager::getLevelName(2, l), "complete", 0);
    EXPECT_TRUE(gm->isWorldComplete(2));

    for (int w = 1; w <= 4; ++w) {
        for (int l = 1; l <= 10; ++l)
            gm->setStatusForLevel(GameManager::getLevelName(w, l), "complete", 2);
    }
    EXPECT_TRUE(gm->isAllLevelsIsComplete(false));
    // Passing true also demands 3 diamonds on each level, which the value 2 stored above does not
    // meet.
    EXPECT_FALSE(gm->isAllLevelsIsComplete(true)) << "some levels have fewer than 3 diamonds";
    for (int w = 1; w <= 4; ++w) {
        for (int l = 1; l <= 10; ++l)
            gm->setStatusForLevel(GameManager::getLevelName(w, l), "complete", 3);
    }
    EXPECT_TRUE(gm->isAllLevelsIsComplete(true));
}

TEST_F(ProgressTest, UnlockingAllLevelsReopensCompleteOnesButKeepsDiamonds) {
    gm->setStatusForLevel("W01 L01", "complete", 3);
    // Unlike setStatusForLevel, this does lower a status: the complete level goes back to open
    // while its value stays 3.
    gm->unlockAllLevels();
    EXPECT_EQ(savedStatus("W01 L01"), "open");
    EXPECT_EQ(savedStatus("W04 L10"), "open");
    EXPECT_EQ(savedValue("W01 L01"), 3);
}

TEST_F(ProgressTest, ASaveWithoutLevelsBehavesAsOneWithNoLevels) {
    // Removes the key itself, not just the entries, so the functions below have to cope without
    // any array.
    gm->getLevelsProgressMap().erase("levels");
    EXPECT_EQ(gm->getStatusForLevel("W01 L01"), "unknown");
    EXPECT_EQ(gm->getSumValues(), 0);
    EXPECT_EQ(gm->getIndexLastWorldOpen(), 0);
    gm->setStatusForLevel("W01 L01", "complete", 3);
    // With no level to fail the test, the answer is true, even after a setStatusForLevel that
    // found nothing to change.
    EXPECT_TRUE(gm->isAllLevelsIsComplete(true));
}

// Edits the levels array behind the manager's back and checks that lookups by name still give the
// current entry. A position remembered from an earlier lookup would go wrong here, since entries
// are swapped, renamed and finally replaced as a whole.
TEST_F(ProgressTest, LookupsFollowTheSaveHoweverItChanges) {
    ValueVector& levels = gm->getLevelsProgressMap()["levels"].asValueVector();
    ASSERT_GE(levels.size(), 2u);
    const std::string first = levels[0].asValueMap().at("name").asString();
    const std::string second = levels[1].asValueMap().at("name").asString();
    levels[0].asValueMap().insert("status", Value("complete"));
    levels[1].asValueMap().insert("status", Value("closed"));
    EXPECT_EQ(gm->getStatusForLevel(first), "complete");

    // An unchanged size and unchanged storage give no hint of the move, so a lookup has to check
    // the name it finds.
    std::swap(levels[0], levels[1]); // moved in place: same entries, same count
    EXPECT_EQ(gm->getStatusForLevel(first), "complete");
    EXPECT_EQ(gm->getStatusForLevel(second), "closed");

    // After the swap, index 0 holds the second level. Its closed status must now be found under
    // "7", the text form of the number, and no longer under the old name.
    levels[0].asValueMap().insert("name", Value(7)); // renamed in place, to a name held as a number
    EXPECT_EQ(gm->getStatusForLevel(second), "unknown");
    EXPECT_EQ(gm->getStatusForLevel("7"), "closed");

    // Replaced by another save, whose entries sit elsewhere and say otherwise.
    const ValueVector replaced{gametest::levelEntry(first, "open", 1),
                               gametest::levelEntry("7", "complete", 3),
                               gametest::levelEntry(first, "complete", 3)};
    // Replaces the array that the levels reference points into, so that reference must not be used
    // from here on.
    gm->getLevelsProgressMap().insert("levels", Value(replaced));
    EXPECT_EQ(gm->getStatusForLevel(first), "open") << "the first of two entries with one name";
    EXPECT_EQ(gm->getValueFromLevel("7"), 3);
    // The new entry has no attempts key, so counting starts at 0 and gives 1.
    EXPECT_EQ(gm->addAttemptForLevel("7", false), 1);
    EXPECT_EQ(gm->getAttemptsForLevel("7"), 1);
    EXPECT_EQ(gm->getStatusForLevel(second), "unknown");
}
