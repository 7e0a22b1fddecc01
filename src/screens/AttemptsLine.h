#pragma once
// The line under a result screen's title that says how many attempts the level has taken.
#include "engine/base/Types.h"

namespace engine {
class Label;
class Node;
} // namespace engine

namespace popup {
constexpr float kAttemptsDrop = 115; // under the title: line centre below the top, design units
constexpr float kAttemptsSize = 36;
// Adds "Attempts: N" for the current level to `content`, centred at height `y`; null without
// a font.
engine::Label* addAttemptsLine(engine::Node* content, const engine::Size& win, float y,
                               float size = kAttemptsSize);
} // namespace popup
