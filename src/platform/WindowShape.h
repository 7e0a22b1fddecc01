#pragma once
// The shapes the game is laid out for: from 4:3 to 2:1 the design height stays between 720
// and 480 units, so titles fit and a level's finish stays on screen. A window of any other
// shape shows the game at the nearest shape inside that range, centred, with bars around it.
namespace platform {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

constexpr double kNarrowestShape = 4.0 / 3.0; // width / height
constexpr double kWidestShape = 2.0;

// The largest whole-pixel size inside `window` whose shape lies in the range (the window itself when it
// already does). Never zero in either direction.
PixelSize letterboxedSize(PixelSize window);

} // namespace platform
