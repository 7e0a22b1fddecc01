#pragma once
// How a run of the game ended, for the host's unattended modes (tape replays, --frames
// runs): the game posts one line ("result: finish diamonds: 3 frames: 1200") when a level
// ends; the host prints it and stops.
#include <optional>
#include <string>

namespace platform {

void reportRunOutcome(const std::string& line);
// The line posted since the last call, if any.
std::optional<std::string> takeRunOutcome();

} // namespace platform
