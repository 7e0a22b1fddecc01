#include "engine/skeleton/Curve.h"

#include <cmath>

namespace engine {
namespace {

float bezier(float p1, float p2, float s) {
    float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// d/ds of bezier().
float bezierSlope(float p1, float p2, float s) {
    float u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

float Curve::apply(float t) const {
    if (t <= 0) return 0.f;
    if (type == Type::Stepped) return t >= 1 ? 1.f : 0.f;
    if (t >= 1) return 1.f;
    if (type == Type::Linear) return t;
    // x(s) is monotonic for control x in [0, 1]. Newton's method finds the s whose x is t in a
    // few steps; where the slope is too flat for it, bisection finishes the job.
    float s = t;
    for (int i = 0; i < 6; ++i) {
        float err = bezier(cx1, cx2, s) - t;
        if (std::fabs(err) < 1e-6f) return bezier(cy1, cy2, s);
        float slope = bezierSlope(cx1, cx2, s);
        if (std::fabs(slope) < 1e-5f) break;
        s -= err / slope;
        if (s < 0 || s > 1) break;
    }
    float lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 24; ++i) { // 2^-24: below a float's resolution of t
        s = (lo + hi) * 0.5f;
        if (bezier(cx1, cx2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(cy1, cy2, s);
}

} // namespace engine
