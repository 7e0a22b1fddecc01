#include "engine/skeleton/Curve.h"

namespace engine {
namespace {

float bezier(float p1, float p2, float s) {
    float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

} // namespace

float Curve::apply(float t) const {
    if (t <= 0) return 0.f;
    if (type == Type::Stepped) return t >= 1 ? 1.f : 0.f;
    if (t >= 1) return 1.f;
    if (type == Type::Linear) return t;
    // x(s) is monotonic for control x in [0, 1]: bisect for the s whose x is t.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) * 0.5f;
        float x = bezier(cx1, cx2, s);
        if (x < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(cy1, cy2, s);
}

} // namespace engine
