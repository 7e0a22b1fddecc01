/*
 * Trims the side that is too long for the allowed shapes.
 */
#include "platform/WindowShape.h"

#include <algorithm>
#include <cmath>

namespace platform {

PixelSize letterboxedSize(PixelSize window) {
    // Avoids dividing by a zero height.
    const int w = std::max(1, window.width), h = std::max(1, window.height);
    const double shape = double(w) / double(h);
    // 2000x500 becomes 1000x500; 600x900 becomes 600x450.
    if (shape > kWidestShape) return {std::max(1, int(std::floor(h * kWidestShape))), h};
    if (shape < kNarrowestShape) return {w, std::max(1, int(std::floor(w / kNarrowestShape)))};
    return {w, h};
}

} // namespace platform
