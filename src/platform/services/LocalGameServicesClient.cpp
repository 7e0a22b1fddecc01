/*
 * Stands in for an online game service with a local plist. load() fills the score and achievement
 * maps once per object; submitScore() and unlockAchievement() update them, save when something is
 * new and tell the listener. Those two do nothing until signIn() has succeeded, while the show
 * methods also work signed out. init() should come before signIn() if the listener is to hear of
 * the sign-in.
 */
#include "platform/services/LocalGameServicesClient.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SafeLoad.h"
#include "platform/services/DesktopHostServices.h"
#include "platform/services/EventLogFile.h"

#include <cstdlib>
#include <cstring>

using namespace engine;

namespace platform {

std::string LocalGameServicesClient::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + "GameServices.plist";
}

void LocalGameServicesClient::init(GameServicesListener* listener) {
    // Only the pointer is kept, so the listener must live as long as this object may call it.
    _listener = listener;
    load();
}

void LocalGameServicesClient::load() {
    // Reading again would replace the maps in memory. The flag is set before the read, so a failed
    // one is not retried.
    if (_loaded) return;
    _loaded = true;
    ValueMap root = loadValueMapSafely(getFilePath()).map;
    const Value* scores = root.find("scores");
    const Value* achievements = root.find("achievements");
    // A missing entry or one of another type leaves the map as it was, instead of being read as a
    // map.
    if (scores && scores->getType() == Value::Type::MAP) _scores = scores->asValueMap();
    if (achievements && achievements->getType() == Value::Type::MAP)
        _achievements = achievements->asValueMap();
}

// Writes both maps whole, so load() must have run first or earlier entries would be lost.
void LocalGameServicesClient::save() const {
    ValueMap root;
    root["scores"] = Value(_scores);
    root["achievements"] = Value(_achievements);
    FileUtils::getInstance()->writeValueMapToFile(root, getFilePath());
}

void LocalGameServicesClient::signIn() {
    const char* offline = std::getenv("KORVO_OFFLINE");
    // Only the exact text "1" means offline; "0" or "true" still signs in.
    if (offline && std::strcmp(offline, "1") == 0) {
        log(LogLevel::Info, "game services: offline (KORVO_OFFLINE=1), not signed in");
        EventLogFile(kServicesLogFile).append({"sign-in", "offline"});
        return;
    }
    // Logged before the early return, so a repeated sign-in leaves an "already" line but no second
    // listener call.
    EventLogFile(kServicesLogFile).append({"sign-in", _signedIn ? "already" : "signed in"});
    if (_signedIn) return;
    _signedIn = true;
    log(LogLevel::Info, "game services: signed in");
    if (_listener) _listener->onConnectionStatusChanged(STATUS_SIGNED_IN);
}

void LocalGameServicesClient::signOut() {
    if (!_signedIn) return;
    _signedIn = false;
    log(LogLevel::Info, "game services: signed out");
    if (_listener) _listener->onConnectionStatusChanged(STATUS_SIGNED_OUT);
}

// Does not load: before init() or another loading call the map is empty and the answer is 0.
int LocalGameServicesClient::getBestScore(const std::string& leaderboard) const {
    const Value* v = _scores.find(leaderboard);
    return v ? v->asInt() : 0;
}

bool LocalGameServicesClient::isAchievementUnlocked(const std::string& achievement) const {
    const Value* v = _achievements.find(achievement);
    return v && v->asBool();
}

void LocalGameServicesClient::submitScore(const std::string& leaderboard, int score) {
    if (!_signedIn) return;
    load();
    EventLogFile(kServicesLogFile).append({"score", leaderboard, std::to_string(score)});
    // The find() lets a first score of 0 or less count as best, since getBestScore() gives 0 for
    // none. With 50 stored, 50 is not a new best and 51 is.
    bool best = !_scores.find(leaderboard) || score > getBestScore(leaderboard);
    if (best) {
        _scores[leaderboard] = Value(score);
        save();
    }
    // The listener hears of every submission made while signed in, whether or not it was a best.
    if (_listener) _listener->onScoreSubmitted(leaderboard, score, best, best, best);
}

void LocalGameServicesClient::unlockAchievement(const std::string& achievement) {
    if (!_signedIn) return;
    load();
    EventLogFile(kServicesLogFile).append({"achievement", achievement});
    // Must be read before the map changes, or no achievement would ever be new.
    bool isNew = !isAchievementUnlocked(achievement);
    if (isNew) {
        _achievements[achievement] = Value(true);
        save();
    }
    if (_listener) _listener->onAchievementUnlocked(achievement, isNew);
}

void LocalGameServicesClient::showLeaderboard(const std::string& leaderboard) {
    load();
    EventLogFile(kServicesLogFile)
        .append({"leaderboard", leaderboard, std::to_string(getBestScore(leaderboard))});
    if (_scores.find(leaderboard))
        logf(LogLevel::Info, "game services: leaderboard '%s': best score %d", leaderboard.c_str(),
             getBestScore(leaderboard));
    else
        logf(LogLevel::Info, "game services: leaderboard '%s': no score yet", leaderboard.c_str());
}

void LocalGameServicesClient::showAchievements() {
    load();
    std::string names;
    for (const auto& [name, value] : _achievements) {
        // A stored false counts as locked, as in isAchievementUnlocked().
        if (!value.asBool()) continue;
        // The separator goes before each name but the first, giving "a, b".
        names += names.empty() ? name : ", " + name;
    }
    logf(LogLevel::Info, "game services: achievements unlocked: %s", names.empty() ? "none" : names.c_str());
    EventLogFile(kServicesLogFile).append({"achievements", names});
}

} // namespace platform
