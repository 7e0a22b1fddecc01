// The game-services manager: sign-in gates, the one leaderboard, achievements sent once.
#include "support/ServicesTestEnv.h"

#include <string>
#include <vector>

using servicestest::ServicesTest;

namespace {

// A client that records what the manager asked of it.
class FakeGameServices : public GameServicesClient {
  public:
    // Borrowed from the fixture, which must outlive this client. The log therefore stays readable
    // when the manager or the client is gone.
    std::vector<std::string>* calls;
    bool signedIn = false;
    GameServicesListener* listener = nullptr;
    explicit FakeGameServices(std::vector<std::string>* c) : calls(c) {}
    // The two texts tell whether a listener was passed at init or, as the manager does it,
    // registered in a separate call afterwards.
    void init(GameServicesListener* l) override { calls->push_back(l ? "init+listener" : "init"); }
    void setListener(GameServicesListener* l) override {
        listener = l;
        calls->push_back(l ? "setListener" : "clearListener");
    }
    void signIn() override {
        // Sign-in succeeds at once and the listener is not notified, so a test that needs the
        // signed-out state again has to reset the flag itself.
        signedIn = true;
        calls->push_back("signIn");
    }
    void signOut() override {
        signedIn = false;
        calls->push_back("signOut");
    }
    bool isSignedIn() const override { return signedIn; }
    void submitScore(const std::string& board, int score) override {
        calls->push_back("submit " + board + " " + std::to_string(score));
    }
    void showLeaderboard(const std::string& board) override { calls->push_back("showLeaderboard " + board); }
    void showAchievements() override { calls->push_back("showAchievements"); }
    void unlockAchievement(const std::string& name) override { calls->push_back("unlock " + name); }
};

// Gives each test a fresh manager talking to the recording client. The client is owned by
// ServiceClients; the pointer kept here is only for looking at it and changing its state.
class LeaderboardManagerTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto fake = std::make_unique<FakeGameServices>(&calls);
        client = fake.get();
        // The client must be in place before shared() builds the manager, because the constructor
        // already calls it.
        ServiceClients::setGameServices(std::move(fake));
        lm = LeaderboardManager::shared();
    }
    // Completes levels 1 to 10 of a world, numbered from 1, with the same diamond count each.
    // Calling it again with a higher count raises the world's result.
    void completeWorld(int world, int diamonds) {
        for (int level = 1; level <= 10; ++level)
            GameManager::shared()->setStatusForLevel(GameManager::getLevelName(world, level), "complete",
                                                     diamonds);
    }
    // Compares whole entries, so arguments count: "submit scores 12" does not match a submit with
    // another score.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::string> calls;
    FakeGameServices* client = nullptr;
    LeaderboardManager* lm = nullptr;
};

TEST_F(LeaderboardManagerTest, ConstructionInitialisesTheClientThenListens) {
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "init");
    EXPECT_EQ(calls[1], "setListener");
    EXPECT_EQ(client->listener, lm);
    // Destroys the manager but not the client, so the client's listener can still be read
    // afterwards and must be null by then.
    LeaderboardManager::resetSharedForTests();
    EXPECT_EQ(client->listener, nullptr) << "unregistered when destroyed";
}

TEST_F(LeaderboardManagerTest, SignedInAchievementIsSentOnceAndRemembered) {
    lm->signIn();
    completeWorld(1, 2);
    lm->achFinishWorld1();
    // The second call meets an unchanged, completed world; only the remembered flag stops it from
    // sending again.
    lm->achFinishWorld1();
    EXPECT_EQ(count("unlock finish_world_1"), 1);
    EXPECT_TRUE(storedBool("finish_world_1", false)) << "flushed at once";
    // Another launch, still signed in: the stored flag keeps it from being sent again.
    LeaderboardManager::resetSharedForTests();
    // The reset destroyed the object behind lm, so the new manager is fetched through shared(). It
    // has only the stored flag to go by.
    LeaderboardManager::shared()->achFinishWorld1();
    EXPECT_EQ(count("unlock finish_world_1"), 1);
}

TEST_F(LeaderboardManagerTest, SignedOutAchievementIsRecordedAndNeverSentLater) {
    completeWorld(1, 3);
    // The client is signed out here. The flag is stored all the same, and that is what holds back
    // the unlock after the sign-in below.
    lm->achFinishWorld1();
    EXPECT_TRUE(storedBool("finish_world_1", false));
    lm->signIn();
    lm->achFinishWorld1();
    EXPECT_EQ(count("unlock finish_world_1"), 0);
}

TEST_F(LeaderboardManagerTest, EachAchievementNeedsItsCondition) {
    lm->signIn();
    // Tries every achievement in one go. It can be repeated after each change of progress, since
    // those already sent stay quiet.
    auto all = [&] {
        lm->achFinishWorld1();
        lm->achFinishWorld2();
        lm->achFinishWorld3();
        lm->achGameFinished();
        lm->achGameFinishedMax();
    };
    all();
    // rfind with position 0 matches only at the start of the string, so this is a prefix test for
    // any unlock call.
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.rfind("unlock", 0) == 0; }));
    // One diamond a level is enough to finish a world, and finishing world 2 does not depend on
    // world 1.
    completeWorld(2, 1);
    all();
    EXPECT_EQ(count("unlock finish_world_2"), 1);
    EXPECT_EQ(count("unlock finish_world_1"), 0);
    // All four worlds are complete with 2 diamonds a level, which finishes the game. The maximum
    // needs 3 on each, given in the next round.
    for (int w = 1; w <= 4; ++w)
        completeWorld(w, 2);
    all();
    EXPECT_EQ(count("unlock game_finished"), 1);
    EXPECT_EQ(count("unlock game_finished_max"), 0) << "not every diamond yet";
    for (int w = 1; w <= 4; ++w)
        completeWorld(w, 3);
    all();
    EXPECT_EQ(count("unlock game_finished_max"), 1);
    // World 3 was already finished in the round before, so a count of 1 also shows that the last
    // round did not send it twice.
    EXPECT_EQ(count("unlock finish_world_3"), 1);
}

TEST_F(LeaderboardManagerTest, ShowAndSubmitAskForSignInWhenSignedOut) {
    lm->showLeaderboard();
    EXPECT_EQ(count("signIn"), 1);
    EXPECT_EQ(count("showLeaderboard scores"), 0);
    // The request above signed the fake in at once. Clearing the flag directly makes the next call
    // start signed out too, without adding a signOut entry to the log.
    client->signedIn = false;
    lm->showAchievements();
    EXPECT_EQ(count("signIn"), 2);
    EXPECT_EQ(count("showAchievements"), 0);
    client->signedIn = false;
    lm->submitScore(12);
    // A score offered while signed out is not sent to the client.
    EXPECT_EQ(count("submit scores 12"), 0);

    lm->signIn();
    lm->showLeaderboard();
    lm->showAchievements();
    lm->submitScore(12);
    lm->submitScore(12);
    EXPECT_EQ(count("showLeaderboard scores"), 1);
    EXPECT_EQ(count("showAchievements"), 1);
    EXPECT_EQ(count("submit scores 12"), 2) << "an unchanged total is submitted again";
}

TEST_F(LeaderboardManagerTest, NoticesOnlyLogTheirNames) {
    // The notices are called on the manager directly, as a client would call its listener, and
    // each must leave its own name in the log.
    lm->onConnectionStatusChanged(1);
    lm->onScoreSubmitted("scores", 5, true, false, true);
    lm->onIncrementalAchievementUnlocked("x");
    lm->onIncrementalAchievementStep("x", 2);
    lm->onAchievementUnlocked("x", true);
    for (const char* line :
         {"LeaderboardManager::onConnectionStatusChanged", "LeaderboardManager::onScoreSubmitted",
          "LeaderboardManager::onIncrementalAchievementUnlocked",
          "LeaderboardManager::onIncrementalAchievementStep", "LeaderboardManager::onAchievementUnlocked"})
        EXPECT_TRUE(logged(line)) << line;
}

} // namespace
