// The desktop game-services client: sign-in, stored scores and achievements, log summaries.
#include "platform/services/LocalGameServicesClient.h"

#include "support/ServicesTestEnv.h"

#include <cstdlib>
#include <fstream>

using platform::LocalGameServicesClient;
using servicestest::ServicesTest;

namespace {

// Writes each callback as a line of text into one list, so a test can compare what was reported
// and in which order.
struct Notices : GameServicesListener {
    std::vector<std::string> seen;
    void onConnectionStatusChanged(int status) override {
        seen.push_back("status " + std::to_string(status));
    }
    // The two unnamed flags are left out of the record; only the last one, for a new best, is
    // checked.
    void onScoreSubmitted(const std::string& b, int s, bool, bool, bool best) override {
        seen.push_back("score " + b + " " + std::to_string(s) + (best ? " best" : ""));
    }
    void onAchievementUnlocked(const std::string& a, bool isNew) override {
        seen.push_back("unlocked " + a + (isNew ? " new" : ""));
    }
};

class LocalGameServicesClientTest : public ServicesTest {
  protected:
    void TearDown() override {
        // Also runs when a test stops early, so that the variable can't keep later tests in this
        // process offline.
        unsetenv("KORVO_OFFLINE");
        ServicesTest::TearDown();
    }
};

TEST_F(LocalGameServicesClientTest, SignsInUnlessOffline) {
    Notices notices;
    LocalGameServicesClient client;
    client.init(&notices);
    // Set after init and removed again between two sign-ins of one client, so the variable has to
    // be looked up at each signIn.
    setenv("KORVO_OFFLINE", "1", 1);
    client.signIn();
    EXPECT_FALSE(client.isSignedIn());
    unsetenv("KORVO_OFFLINE");
    client.signIn();
    EXPECT_TRUE(client.isSignedIn());
    client.signOut();
    EXPECT_FALSE(client.isSignedIn());
    // The refused sign-in reports nothing; the list starts with the one that worked.
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"status 1", "status 0"}));
}

TEST_F(LocalGameServicesClientTest, KeepsBestScoresAndAchievementsAcrossRuns) {
    Notices notices;
    {
        // The block ends this client's life before the next one is made, so what the second finds
        // must come from storage.
        LocalGameServicesClient client;
        client.init(&notices);
        client.submitScore("scores", 50);
        client.unlockAchievement("finish_world_1");
        EXPECT_EQ(client.getBestScore("scores"), 0) << "signed out: ignored";
        client.signIn();
        client.submitScore("scores", 50);
        // A lower score is still reported, but without "best", and the stored 50 stays. A repeated
        // unlock is likewise reported without "new".
        client.submitScore("scores", 40);
        client.unlockAchievement("finish_world_1");
        client.unlockAchievement("finish_world_1");
    }
    EXPECT_EQ(notices.seen,
              (std::vector<std::string>{"status 1", "score scores 50 best", "score scores 40",
                                        "unlocked finish_world_1 new", "unlocked finish_world_1"}));
    LocalGameServicesClient again;
    // This client has no listener and never signs in: reading stored results and showing them must
    // work without either.
    again.init(nullptr);
    EXPECT_EQ(again.getBestScore("scores"), 50);
    EXPECT_TRUE(again.isAchievementUnlocked("finish_world_1"));
    EXPECT_FALSE(again.isAchievementUnlocked("game_finished"));
    again.showLeaderboard("scores");
    again.showAchievements();
    EXPECT_TRUE(logged("game services: leaderboard 'scores': best score 50"));
    EXPECT_TRUE(logged("game services: achievements unlocked: finish_world_1"));
}

TEST_F(LocalGameServicesClientTest, DamagedFileStartsAfreshWithALogLine) {
    // The text breaks off in the middle of an element. The temporary stream closes at the end of
    // this statement, so the file is fully written before init.
    std::ofstream(LocalGameServicesClient::getFilePath()) << "<plist><dict><key>scores";
    LocalGameServicesClient client;
    client.init(nullptr);
    EXPECT_EQ(client.getBestScore("scores"), 0);
    client.showAchievements();
    EXPECT_TRUE(logged("game services: achievements unlocked: none"));
    EXPECT_FALSE(logLines.empty());
}

} // namespace
