#pragma once
// Placement rules shared by the element kinds.
#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>

namespace elementgeometry {

// The usual reading of a record: origin at the lower-left point, size the whole-number span.
struct RectPlacement {
    engine::Vec2 position;
    engine::Size size;
};

inline RectPlacement rectFromPoints(const engine::Vec2& p1, const engine::Vec2& p2) {
    return {engine::Vec2(std::trunc(std::min(p1.x, p2.x)), std::trunc(std::min(p1.y, p2.y))),
            engine::Size(std::trunc(std::fabs(p1.x - p2.x)), std::trunc(std::fabs(p1.y - p2.y)))};
}

enum class Direction { Up, Down, Left, Right };

// An element points from p1 towards p2; horizontal only when strictly wider than tall.
inline Direction directionFromPoints(const engine::Vec2& p1, const engine::Vec2& p2) {
    if (std::fabs(p1.x - p2.x) > std::fabs(p1.y - p2.y))
        return p1.x > p2.x ? Direction::Left : Direction::Right;
    return p1.y > p2.y ? Direction::Down : Direction::Up;
}

// One design unit the way `dir` points (y up).
inline engine::Vec2 unitVector(Direction dir) {
    constexpr engine::Vec2 kUnits[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}}; // up, down, left, right
    return kUnits[int(dir)];
}

// Degrees, clockwise, that turn a picture drawn pointing up to point the way `dir` does.
inline float rotationFromUp(Direction dir) {
    constexpr float kRotations[] = {0, 180, 270, 90}; // up, down, left, right
    return kRotations[int(dir)];
}

} // namespace elementgeometry
