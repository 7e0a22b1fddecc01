#include "game/RunOutcome.h"

namespace {
std::optional<std::string>& pending() {
    static std::optional<std::string> line;
    return line;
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
