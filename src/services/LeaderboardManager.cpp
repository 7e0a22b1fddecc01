/*
 * Passes sign-in, score and achievement requests on to the game-services client, asking first
 * whether the player is signed in where that matters. The single instance registers itself as the
 * client's listener when it is made and withdraws when it is deleted. Each achievement passes
 * through submitAchievement(), which uses the settings as its memory of what was already earned.
 */
#include "services/LeaderboardManager.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "services/ServiceClients.h"

namespace {

LeaderboardManager* g_instance = nullptr;
constexpr const char* kLeaderboard = "scores";

GameServicesClient& client() {
    return ServiceClients::gameServices();
}

} // namespace

LeaderboardManager* LeaderboardManager::shared() {
    if (!g_instance) g_instance = new LeaderboardManager();
    return g_instance;
}

void LeaderboardManager::resetSharedForTests() {
    delete g_instance;
    g_instance = nullptr;
}

LeaderboardManager::LeaderboardManager() {
    // No listener is given during init, so notices can reach this object only from the next line
    // on.
    client().init(nullptr);
    client().setListener(this);
}

LeaderboardManager::~LeaderboardManager() {
    // The client was given a plain pointer to this object, so it must be cleared before the object
    // goes.
    client().setListener(nullptr);
}

void LeaderboardManager::signIn() {
    client().signIn();
}

void LeaderboardManager::signOut() {
    client().signOut();
}

void LeaderboardManager::showLeaderboard() {
    // A signed-out request only starts the sign-in; the leaderboard does not open by itself
    // afterwards, so the player has to ask again.
    if (client().isSignedIn())
        client().showLeaderboard(kLeaderboard);
    else
        signIn();
}

void LeaderboardManager::showAchievements() {
    if (client().isSignedIn())
        client().showAchievements();
    else
        signIn();
}

void LeaderboardManager::submitScore(int score) {
    // A score reached while signed out is dropped, not queued.
    if (client().isSignedIn()) client().submitScore(kLeaderboard, score);
}

void LeaderboardManager::submitAchievement(const std::string& name) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The achievement's name is itself the settings key, so it must not match the key of another
    // setting.
    if (settings->getBoolForKey(name, false)) return;
    settings->setBoolForKey(name, true);
    settings->flush();
    if (client().isSignedIn()) client().unlockAchievement(name);
}

void LeaderboardManager::achFinishWorld1() {
    // Can be called after any level: it does nothing until world 1 is complete, and once the
    // achievement is recorded submitAchievement() returns early.
    if (GameManager::shared()->isWorldComplete(1)) submitAchievement("finish_world_1");
}

void LeaderboardManager::achFinishWorld2() {
    if (GameManager::shared()->isWorldComplete(2)) submitAchievement("finish_world_2");
}

void LeaderboardManager::achFinishWorld3() {
    if (GameManager::shared()->isWorldComplete(3)) submitAchievement("finish_world_3");
}

void LeaderboardManager::achGameFinished() {
    if (GameManager::shared()->isAllLevelsIsComplete(false)) submitAchievement("game_finished");
}

void LeaderboardManager::achGameFinishedMax() {
    if (GameManager::shared()->isAllLevelsIsComplete(true)) submitAchievement("game_finished_max");
}

void LeaderboardManager::onConnectionStatusChanged(int) {
    engine::log(engine::LogLevel::Debug, "LeaderboardManager::onConnectionStatusChanged");
}

void LeaderboardManager::onScoreSubmitted(const std::string&, int, bool, bool, bool) {
    engine::log(engine::LogLevel::Debug, "LeaderboardManager::onScoreSubmitted");
}

void LeaderboardManager::onIncrementalAchievementUnlocked(const std::string&) {
    engine::log(engine::LogLevel::Debug, "LeaderboardManager::onIncrementalAchievementUnlocked");
}

void LeaderboardManager::onIncrementalAchievementStep(const std::string&, int) {
    engine::log(engine::LogLevel::Debug, "LeaderboardManager::onIncrementalAchievementStep");
}

void LeaderboardManager::onAchievementUnlocked(const std::string&, bool) {
    engine::log(engine::LogLevel::Debug, "LeaderboardManager::onAchievementUnlocked");
}
