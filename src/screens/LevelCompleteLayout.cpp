/*
 * Stacks the level-complete screen's pieces upward from the buttons, splitting the spare height
 * into equal gaps and shrinking the diamonds only once those gaps hit their minimum.
 */
#include "screens/LevelCompleteLayout.h"

#include "screens/PopupParts.h"

#include <algorithm>

LevelCompleteLayout LevelCompleteLayout::forHeight(float height) {
    const float titleBottom = height - popup::kTitleDrop - kTitleHalf;
    const float room = titleBottom - kButtonsTop;
    const float fixed = kTrackBelow + kTrackAbove + kStatsHeight;
    const float diamonds = kDiamondHeight + kMiddleRise;
    constexpr int kGaps = 4; // buttons-track, track-line, line-diamonds, diamonds-title

    LevelCompleteLayout l;
    float gap = (room - fixed - diamonds) / kGaps;
    // At height 480 the gap comes to -0.25, so it becomes 6 and the diamonds scale to 99 / 124,
    // about 0.8.
    if (gap < kMinGap) {
        gap = kMinGap;
        l.diamondScale = std::max(kSmallestDiamonds, (room - fixed - kGaps * gap) / diamonds);
    }
    l.trackY = kButtonsTop + gap + kTrackBelow;
    l.statsY = l.trackY + kTrackAbove + gap + kStatsHeight / 2;
    l.diamondsY = l.statsY + kStatsHeight / 2 + gap + l.diamondScale * kDiamondHeight / 2;
    l.middleDiamondY = l.diamondsY + l.diamondScale * kMiddleRise;
    return l;
}
