#pragma once
// Where the level-complete screen's pieces stand on a screen `height` design units tall. From
// the bottom: the buttons, the gift track, one line with the times and the attempts, the three
// diamonds, and the title at the top. What height is left over is shared out evenly between
// them; only a screen too flat for the diamonds at full size draws them smaller.

struct LevelCompleteLayout {
    // Heights of what the layout makes room for (design units).
    static constexpr float kButtonsTop = 130;    // the buttons' pictures, centred at 70
    static constexpr float kTrackBelow = 31;     // a gift's picture below the track's line
    static constexpr float kTrackAbove = 56;     // a gift three places out, above it
    static constexpr float kStatsHeight = 48;    // the line of the times (text size 40)
    static constexpr float kDiamondHeight = 110; // a diamond's place
    static constexpr float kMiddleRise = 14;     // the middle diamond stands higher
    static constexpr float kTitleHalf = 42;      // half the title's line (text size 70)
    static constexpr float kMinGap = 6;
    static constexpr float kDiamondSpacing = 150; // between the diamonds' centres
    static constexpr float kSmallestDiamonds = 0.6f;

    float trackY = 0;
    float statsY = 0;
    float diamondsY = 0; // the outer two
    float middleDiamondY = 0;
    float diamondScale = 1;

    static LevelCompleteLayout forHeight(float height);
};
