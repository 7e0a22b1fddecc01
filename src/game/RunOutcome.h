#pragma once
// How a run of the game ended, for unattended runs (tape replays, --frames runs, the
// developer tool): the game posts one line ("result: finish diamonds: 3 frames: 1200") when a
// level ends; whoever drives the run takes it, prints it and stops.
#include <optional>
#include <string>

void reportRunOutcome(const std::string& line);
// The line posted since the last call, if any.
std::optional<std::string> takeRunOutcome();
