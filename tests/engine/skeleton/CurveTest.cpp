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
    EXPECT_LT(ease.apply(0.2f), 0.2f * 0.6f) << "eases in";
    EXPECT_GT(ease.apply(0.8f), 1 - 0.2f * 0.6f) << "eases out";
    EXPECT_EQ(ease.apply(0.f), 0.f);
    EXPECT_EQ(ease.apply(1.f), 1.f);

    // A straight "bezier" is linear.
    Curve straight{Curve::Type::Bezier, 0.25f, 0.25f, 0.75f, 0.75f};
    for (float t : {0.1f, 0.33f, 0.9f})
        EXPECT_NEAR(straight.apply(t), t, 1e-4);
}
