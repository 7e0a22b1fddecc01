// Attempts at each level, kept in the levels save: counted, written (or left for the next
// save), and read leniently from a save edited by hand.
#include "support/GameTestEnv.h"

using namespace engine;
using gametest::GameTest;

namespace {

// Compares two views of a level's attempt count: what the shared GameManager returns and what a
// fresh parse of the save file holds. Passing false to addAttemptForLevel changes the first and
// leaves the second for a later write. The hand-edited counts are put straight into the manager's
// map, so that test touches no file itself.
class AttemptsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gm = GameManager::shared();
    }
    // An entry without the attempts key gives 0 and a name with no entry gives -1, so the two
    // cases stay distinct.
    int savedAttempts(const std::string& name) {
        const ValueMap saved = readPlist(savePath());
        for (const Value& e : saved.at("levels").asValueVector()) {
            const ValueMap& m = e.asValueMap();
            if (m.at("name").asString() == name) return m.contains("attempts") ? m.at("attempts").asInt() : 0;
        }
        return -1;
    }
    GameManager* gm = nullptr;
};

TEST_F(AttemptsTest, EachAttemptCountsAndReachesTheSaveNowOrWithTheNextWrite) {
    EXPECT_EQ(gm->getAttemptsForLevel("W01 L02"), 0);
    EXPECT_EQ(gm->addAttemptForLevel("W01 L02"), 1);
    EXPECT_EQ(savedAttempts("W01 L02"), 1);
    EXPECT_EQ(gm->addAttemptForLevel("W01 L02", false), 2);
    EXPECT_EQ(savedAttempts("W01 L02"), 1) << "not written yet";
    gm->setStatusForLevel("W01 L01", "complete", 2); // any save carries it
    EXPECT_EQ(savedAttempts("W01 L02"), 2);
    EXPECT_EQ(gm->addAttemptForLevel("W09 L09"), 0) << "no such level";
    EXPECT_EQ(gm->addAttemptForLevel(""), 0);
}

TEST_F(AttemptsTest, AHandEditedCountReadsAsWhatItCanMean) {
    const std::pair<Value, int> cases[] = {
        {Value(7), 7}, {Value("12"), 12}, {Value(-3), 0}, {Value("lots"), 0}, {Value(), 0}};
    for (const auto& [stored, read] : cases) {
        ValueMap entry = gametest::levelEntry("W01 L02", "open", 0).asValueMap();
        // The null case stands for an entry that has no attempts key.
        if (!stored.isNull()) entry.insert("attempts", stored);
        gm->getLevelsProgressMap().insert("levels", Value(ValueVector{Value(entry)}));
        EXPECT_EQ(gm->getAttemptsForLevel("W01 L02"), read);
        // Counting goes on from the lenient reading, not from the stored value: -3 reads as 0 and
        // leads to 1, "12" leads to 13.
        EXPECT_EQ(gm->addAttemptForLevel("W01 L02", false), read + 1);
    }
}

} // namespace
