/*
 * Does the out-of-line arithmetic for the value types: narrowing colours, combining rectangles,
 * and inverting transforms or applying them to boxes. Rectangles are worked on as min and max
 * edges, then turned back into origin and size.
 */
#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t toByte(float v) {
    // Rounding comes before the clamp: 0.5 gives 127.5 and so 128, while 1.2 gives 306 and is cut
    // to 255.
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255.f), 0L, 255L));
}
} // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
    // Rectangles that merely share an edge yield ZERO, though intersectsRect() counts them as
    // meeting.
    if (x1 <= x0 || y1 <= y0) return Rect::ZERO;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle still stretches the result: ZERO joined with {10, 10, 5, 5} gives {0, 0,
    // 15, 15}.
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A flattening transform, such as scale 0, cannot be undone; returning here avoids dividing by
    // zero.
    if (det == 0) return IDENTITY;
    float inv = 1.f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the outermost.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
