#pragma once
// The shape of the way from one key to the next.
namespace engine {

struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1; // Bezier control points, from (0,0) to (1,1)

    // Maps the fraction of time between two keys (0..1) to the fraction of the value.
    float apply(float t) const;
};

} // namespace engine
