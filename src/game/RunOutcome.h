#pragma once
// How a run of the game ended, for unattended runs (tape replays, --frames runs, the
// developer tool): the game posts one line ("result: finish diamonds: 3 frames: 1200") when a
// level ends; whoever drives the run takes it, prints it and stops.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

void reportRunOutcome(const std::string& line);
// The line posted since the last call, if any.
std::optional<std::string> takeRunOutcome();

// The line of a run that stopped before its level ended: "result: unfinished frames: F", with
// what the note says of the run put before "frames" (practice: "practice deaths: D ").
std::string unfinishedRunOutcome(uint64_t frames);
// Who says what kind of run is going on; none for a plain one.
void setRunOutcomeNote(std::function<std::string()> note);
