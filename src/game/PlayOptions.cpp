/*
 * Settles practice and game speed from two sources: an override held in memory for this run, then
 * the value stored in UserDefault. Practice is read on demand, while a speed takes effect only
 * when applySpeed hands it to the director. Both speed setters end with that call.
 */
#include "game/PlayOptions.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <algorithm>
#include <iterator>

using engine::UserDefault;

namespace playoptions {
namespace {
const char* const kPracticeKey = "practiceMode";
const char* const kSpeedKey = "gameSpeed";
std::optional<bool> gForcedPractice;
std::optional<int> gForcedSpeed;
} // namespace

bool isSpeed(int percent) {
    return std::find(std::begin(kSpeeds), std::end(kSpeeds), percent) != std::end(kSpeeds);
}

bool practice() {
    return gForcedPractice ? *gForcedPractice : rememberedPractice();
}

bool rememberedPractice() {
    return UserDefault::getInstance()->getBoolForKey(kPracticeKey, false);
}

void setRememberedPractice(bool on) {
    UserDefault::getInstance()->setBoolForKey(kPracticeKey, on);
    UserDefault::getInstance()->flush();
}

void forcePractice(std::optional<bool> on) {
    gForcedPractice = on;
}

int speedPercent() {
    if (gForcedSpeed) return *gForcedSpeed;
    const int stored = UserDefault::getInstance()->getIntegerForKey(kSpeedKey, 100);
    if (isSpeed(stored)) return stored;
    engine::logf(engine::LogLevel::Warning,
                 "the stored game speed %d%% is not one the game offers; playing at 100%%", stored);
    return 100;
}

void setSpeedPercent(int percent) {
    if (!isSpeed(percent)) {
        engine::logf(engine::LogLevel::Warning, "no game speed of %d%%; keeping %d%%", percent,
                     speedPercent());
        return;
    }
    // Dropped before applySpeed, or speedPercent would go on returning the forced speed and the
    // player's pick would not be felt.
    gForcedSpeed.reset();
    UserDefault::getInstance()->setIntegerForKey(kSpeedKey, percent);
    UserDefault::getInstance()->flush();
    applySpeed();
}

void forceSpeed(std::optional<int> percent) {
    // A percent outside kSpeeds clears an earlier override instead of keeping it.
    gForcedSpeed = percent && isSpeed(*percent) ? percent : std::nullopt;
    applySpeed();
}

// 85 gives 70; the last speed, 50, and an unlisted one such as 60 both give 100.
int nextSpeed(int percent) {
    const auto* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), percent);
    if (at == std::end(kSpeeds) || std::next(at) == std::end(kSpeeds)) return kSpeeds[0];
    return *std::next(at);
}

void applySpeed() {
    // The floating-point divisor matters: 85 must give 0.85, where whole numbers would give 0.
    engine::Director::getInstance()->setGameSpeed(speedPercent() / 100.0);
}

std::string speedKeySuffix(int percent) {
    return percent == 100 ? std::string() : "@" + std::to_string(percent);
}

} // namespace playoptions
