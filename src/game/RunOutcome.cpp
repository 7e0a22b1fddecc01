#include "game/RunOutcome.h"

namespace {
std::optional<std::string>& pending() {
    static std::optional<std::string> line;
    return line;
}

std::function<std::string()>& note() {
    static std::function<std::string()> describe;
    return describe;
}
} // namespace

void reportRunOutcome(const std::string& line) {
    // The first outcome wins: a hero that dies while the finish pop-up opens has finished.
    if (!pending()) pending() = line;
}

std::optional<std::string> takeRunOutcome() {
    auto line = std::move(pending());
    pending().reset();
    return line;
}

std::string unfinishedRunOutcome(uint64_t frames) {
    return "result: unfinished " + (note() ? note()() : std::string()) + "frames: " + std::to_string(frames);
}

void setRunOutcomeNote(std::function<std::string()> describe) {
    note() = std::move(describe);
}
