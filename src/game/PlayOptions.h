#pragma once
// How the player chose to play, kept in the settings: practice (a death goes back to the last
// checkpoint and nothing is recorded) and the game speed. The command line can set either for
// one run without touching what is remembered.
#include <optional>
#include <string>

namespace playoptions {

// The speeds a player can pick, in percent of real time, in the order the button cycles.
constexpr int kSpeeds[] = {100, 85, 70, 50};

// This run's choice: the command line's when it gave one, else the remembered toggle.
bool practice();
bool rememberedPractice();
// The level grid's toggle: stored and flushed at once.
void setRememberedPractice(bool on);
// --practice: this run plays practice whatever the toggle says (nothing to drop the override).
void forcePractice(std::optional<bool> on);

// Percent of real time, always one of kSpeeds: a stored value that is not one reads as 100
// (with a log line), so a hand-edited setting cannot freeze the game.
int speedPercent();
// Stores, flushes and applies it; a value outside kSpeeds is refused with a log line.
void setSpeedPercent(int percent);
// --speed: this run goes at `percent` without storing it.
void forceSpeed(std::optional<int> percent);
// The speed after `percent` in kSpeeds, wrapping round.
int nextSpeed(int percent);
bool isSpeed(int percent);
// Tells the director the share of real time to run at.
void applySpeed();
// What a per-speed record (best time, best-run ghost) adds to its key: nothing at full speed,
// so records made before speeds existed stay full-speed ones, "@85" and so on otherwise.
std::string speedKeySuffix(int percent);

} // namespace playoptions
