#pragma once
// How the screen's pixel size decides the design resolution and the asset folder.
#include "engine/base/Types.h"
#include "game/BlockFormat.h"

#include <string>

struct ScreenSetup {
    engine::Size designSize; // design units: always kDesignWidth wide
    float contentScale = 1;  // 2 for the high-resolution folder, else unchanged (1)
    std::string searchPath;  // "res/ipadhd" or "res/ipad"
};

// The field fills the screen from side to side.
constexpr float kDesignWidth = blockformat::kBlockWidth;
// Screens wider than this many pixels use the high-resolution pictures.
constexpr int kHighResolutionAbove = 1440;

ScreenSetup chooseScreenSetup(const engine::Size& framePixels);
