/*
 * Checks how a key's curve turns the elapsed share of time into the share of change: linear,
 * stepped, and Bezier given by two control points. Bezier results are held first against known
 * shapes, then against a slow search written here that shares no code with the curve.
 */
#include "engine/skeleton/Curve.h"

#include <gtest/gtest.h>

using engine::Curve;

TEST(CurveTest, LinearSteppedAndBezier) {
    Curve linear;
    EXPECT_FLOAT_EQ(linear.apply(0.3f), 0.3f);
    Curve stepped{Curve::Type::Stepped};
    EXPECT_EQ(stepped.apply(0.99f), 0.f);
    EXPECT_EQ(stepped.apply(1.f), 1.f);

    Curve ease{Curve::Type::Bezier, 0.42f, 0, 0.58f, 1};
    EXPECT_NEAR(ease.apply(0.5f), 0.5f, 1e-4);
    // Here the curve gives about 0.082, under the bound of 0.12.
    EXPECT_LT(ease.apply(0.2f), 0.2f * 0.6f) << "eases in";
    EXPECT_GT(ease.apply(0.8f), 1 - 0.2f * 0.6f) << "eases out";
    EXPECT_EQ(ease.apply(0.f), 0.f);
    EXPECT_EQ(ease.apply(1.f), 1.f);

    // A straight "bezier" is linear.
    Curve straight{Curve::Type::Bezier, 0.25f, 0.25f, 0.75f, 0.75f};
    for (float t : {0.1f, 0.33f, 0.9f})
        EXPECT_NEAR(straight.apply(t), t, 1e-4);
}

TEST(CurveTest, BezierMatchesADenseInversionForSteepAndFlatShapes) {
    const float shapes[][4] = {
        {0.42f, 0, 0.58f, 1},       {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 1, 1}, {0.9f, 0.1f, 0.1f, 0.9f},
        {0.25f, -0.5f, 0.75f, 1.5f}};
    auto b = [](float p1, float p2, float s) {
        float u = 1 - s;
        // The end points are fixed at 0 and 1, so the term for the first drops out and the last is
        // plain s cubed.
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    for (const auto& c : shapes) {
        Curve curve{Curve::Type::Bezier, c[0], c[1], c[2], c[3]};
        for (float t = 0.01f; t < 1; t += 0.049f) {
            // The y at the first of 20000 samples whose x reaches t.
            float s = 0;
            while (s < 1 && b(c[0], c[2], s) < t)
                s += 1.f / 20000;
            EXPECT_NEAR(curve.apply(t), b(c[1], c[3], s), 2e-3)
                << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << " at " << t;
        }
    }
}
