#pragma once
// A plain hero drawn without pictures, for a worn skin whose files are missing: a cube or a
// disc in the skin's colour, 30 x 30, anchored at its centre so it tumbles and rolls.
#include "engine/base/Types.h"

namespace engine {
class Node;
}

engine::Node* makeFallbackHeroSkin(bool square, const engine::Color3B& color);
