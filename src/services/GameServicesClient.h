#pragma once
// The game-services client the game talks to (player sign-in, leaderboards, achievements),
// and the listener that receives its notices. The host implements it: a phone host with its
// platform's client, the desktop with a local stand-in.
#include <string>

class GameServicesListener {
  public:
    virtual ~GameServicesListener() = default;
    // Notices, in the order of the client's interface. All may be ignored.
    virtual void onConnectionStatusChanged(int status) {}
    virtual void onScoreSubmitted(const std::string& leaderboard, int score, bool bestToday,
                                  bool bestThisWeek, bool bestAllTime) {}
    virtual void onIncrementalAchievementUnlocked(const std::string& achievement) {}
    virtual void onIncrementalAchievementStep(const std::string& achievement, int step) {}
    virtual void onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) {}
    virtual void onAchievementsLoaded(bool fromCache) {}
    virtual void onPlayerInfoLoaded(const std::string& playerName) {}
};

class GameServicesClient {
  public:
    static constexpr int STATUS_SIGNED_OUT = 0;
    static constexpr int STATUS_SIGNED_IN = 1;

    virtual ~GameServicesClient() = default;
    // Prepares the client; `listener` (not owned, may be null) receives its notices.
    virtual void init(GameServicesListener* listener) = 0;
    virtual void setListener(GameServicesListener* listener) = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual bool isSignedIn() const = 0;
    virtual void submitScore(const std::string& leaderboard, int score) = 0;
    virtual void showLeaderboard(const std::string& leaderboard) = 0;
    virtual void showAchievements() = 0;
    virtual void unlockAchievement(const std::string& achievement) = 0;
};
