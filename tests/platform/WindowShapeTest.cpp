#include "platform/WindowShape.h"

#include <gtest/gtest.h>

using platform::letterboxedSize;
using platform::PixelSize;

TEST(WindowShape, OnlyShapesOutsideFourThirdsToTwoGetBars) {
    struct Case {
        PixelSize window, game;
    } cases[] = {
        {{1136, 640}, {1136, 640}},   // 16:9 as it is
        {{1024, 768}, {1024, 768}},   // 4:3 exactly
        {{1280, 640}, {1280, 640}},   // 2:1 exactly
        {{2520, 1080}, {2160, 1080}}, // 21:9 becomes 2:1, bars left and right
        {{720, 1280}, {720, 540}},    // tall portrait becomes 4:3, bars above and below
        {{721, 1000}, {721, 540}},    // whole pixels never leave the range
        {{0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        const PixelSize got = letterboxedSize(c.window);
        EXPECT_EQ(got, c.game) << c.window.width << "x" << c.window.height;
        const double shape = double(got.width) / got.height;
        if (c.window.width > 0) {
            EXPECT_GE(shape, platform::kNarrowestShape) << c.window.width;
            EXPECT_LE(shape, platform::kWidestShape) << c.window.width;
        }
    }
}
