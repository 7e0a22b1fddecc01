#pragma once
// Desktop stand-in for the phone's game services. Signing in always succeeds unless the
// environment says KORVO_OFFLINE=1; best scores and unlocked achievements are kept in
// "GameServices.plist" in the writable directory; the "show" screens are summaries in the
// log. Notices go to the listener at once.
#include "engine/base/Value.h"
#include "services/GameServicesClient.h"

namespace platform {

class LocalGameServicesClient : public GameServicesClient {
  public:
    void init(GameServicesListener* listener) override;
    void setListener(GameServicesListener* listener) override { _listener = listener; }
    void signIn() override;
    void signOut() override;
    bool isSignedIn() const override { return _signedIn; }
    // Signed out: ignored. Keeps the best score of each leaderboard.
    void submitScore(const std::string& leaderboard, int score) override;
    void showLeaderboard(const std::string& leaderboard) override;
    void showAchievements() override;
    // Signed out: ignored.
    void unlockAchievement(const std::string& achievement) override;

    // What is stored (0 when nothing was submitted; false when not unlocked).
    int getBestScore(const std::string& leaderboard) const;
    bool isAchievementUnlocked(const std::string& achievement) const;
    static std::string getFilePath();

  private:
    void load();
    void save() const;

    GameServicesListener* _listener = nullptr;
    bool _signedIn = false;
    bool _loaded = false;
    engine::ValueMap _scores;       // leaderboard -> best score
    engine::ValueMap _achievements; // name -> true
};

} // namespace platform
