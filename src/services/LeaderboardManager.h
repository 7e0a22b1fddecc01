#pragma once
// The game's side of the game services: sign-in at start-up, the "scores" leaderboard (the
// total of collected diamonds) and five achievements, each sent once. It is the client's
// listener; its notices only write log lines. Nothing in the game waits for an answer.
#include "services/GameServicesClient.h"

#include <string>

class LeaderboardManager : public GameServicesListener {
  public:
    // Made on first use: the client is initialised, then this object becomes its listener.
    static LeaderboardManager* shared();
    // Lives as long as the process.
    void destroy() {}
    // Drops the instance (it stops listening), so the next shared() makes a new one. Tests only.
    static void resetSharedForTests();

    void signIn();
    void signOut();
    // Signed in: the client shows them; signed out: a sign-in starts instead.
    void showLeaderboard();
    void showAchievements();
    // Signed in only.
    void submitScore(int score);
    // Records the achievement in the settings (once, flushed at once) and, when signed in,
    // unlocks it. One earned while signed out is not sent later.
    void submitAchievement(const std::string& name);
    void achFinishWorld1();
    void achFinishWorld2();
    void achFinishWorld3();
    void achGameFinished();
    void achGameFinishedMax();

    void onConnectionStatusChanged(int status) override;
    void onScoreSubmitted(const std::string& leaderboard, int score, bool bestToday, bool bestThisWeek,
                          bool bestAllTime) override;
    void onIncrementalAchievementUnlocked(const std::string& achievement) override;
    void onIncrementalAchievementStep(const std::string& achievement, int step) override;
    void onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) override;

  private:
    LeaderboardManager();
    ~LeaderboardManager() override;
};
