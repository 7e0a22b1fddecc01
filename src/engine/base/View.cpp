/*
 * Derives pixels-per-unit scales from the frame and design sizes, and from them the visible area,
 * the viewport and the pixel conversion. Both setters refuse sizes that are not positive, which
 * keeps the divisions by size and scale valid.
 */
#include "engine/base/View.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

View::View() = default;
View::~View() = default;

void View::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Warning, "View: ignoring frame size %gx%g", static_cast<double>(width),
             static_cast<double>(height));
        return;
    }
    _frameSize = Size(width, height);
    if (!_designSet) _designSize = _frameSize;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Warning, "View: ignoring design resolution %gx%g", static_cast<double>(width),
             static_cast<double>(height));
        return;
    }
    _designSize = Size(width, height);
    _designSet = true;
    _policy = policy;
    updateScale();
}

void View::updateScale() {
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::SHOW_ALL:
        // A 1920x1080 frame over a 960x640 design gives 2 and 1.6875: SHOW_ALL takes 1.6875,
        // NO_BORDER takes 2.
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::NO_BORDER:
        sx = sy = std::max(sx, sy);
        break;
    }
    _scaleX = sx;
    _scaleY = sy;
}

Size View::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 View::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size v = getVisibleSize();
        // In that NO_BORDER case 960x540 units are visible, starting at (0, 50).
        return Vec2((_designSize.width - v.width) / 2, (_designSize.height - v.height) / 2);
    }
    return Vec2::ZERO;
}

Rect View::getViewportRect() const {
    float w = _designSize.width * _scaleX;
    float h = _designSize.height * _scaleY;
    // A cropped design overhangs the frame, so the origin can be negative: (1080 - 1280) / 2 =
    // -100.
    return Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Vec2 View::pixelToDesign(const Vec2& pixel) const {
    Rect vp = getViewportRect();
    // Pixel y grows downwards, so it is subtracted from the viewport's bottom edge; there, pixel 0
    // gives (-100 + 1280) / 2 = 590.
    return Vec2((pixel.x - vp.origin.x) / _scaleX, (vp.origin.y + vp.size.height - pixel.y) / _scaleY);
}

} // namespace engine
