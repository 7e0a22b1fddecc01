// Both atlas layouts in the wild, and the errors that make an atlas unusable.
#include "engine/skeleton/Atlas.h"

#include "SkeletonFixture.h"

#include <gtest/gtest.h>

using engine::Atlas;

TEST(AtlasTest, OlderLayoutPagesAndRegions) {
    auto atlas = Atlas::parse(skeletontest::kAtlas);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0].name, "fixture.png");
    EXPECT_EQ(atlas->pages[0].width, 64);
    EXPECT_EQ(atlas->pages[0].magFilter, "Linear");
    ASSERT_EQ(atlas->regions.size(), 2u);
    const auto* hand = atlas->findRegion("hand");
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->rotate);
    EXPECT_EQ(hand->x, 16);
    // The size is kept as the file lists it, 8 by 4, even though the region lies turned on the
    // page: rotate is a flag of its own and the sides are not swapped.
    EXPECT_EQ(hand->width, 8);
    EXPECT_EQ(hand->height, 4);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(AtlasTest, NewerLayoutWithTwoPagesBoundsAndOffsets) {
    // The first page uses tab-indented bounds and offsets. The second, after an empty line, goes
    // back to xy and size with spaces, so one text must parse with both sets of keys.
    const char* text = "page1.png\n\tsize: 256, 128\n\tfilter: Linear, Linear\n\tpma: true\n"
                       "eye\n\tbounds: 10, 20, 30, 40\n\toffsets: 1, 2, 34, 44\n\trotate: 90\n"
                       "mouth\n\tbounds: 0, 0, 5, 6\n\toffsets: 0, 0, 9, 9\n"
                       "\npage2.png\nsize: 32, 32\nnose\n  xy: 3, 4\n  size: 5, 6\n  index: 2\n";
    auto atlas = Atlas::parse(text);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 2u);
    const auto* eye = atlas->findRegion("eye");
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->page, 0);
    EXPECT_TRUE(eye->rotate);
    EXPECT_EQ(eye->y, 20);
    EXPECT_EQ(eye->height, 40);
    // The four offsets numbers are offset x, offset y, original width and original height, so "1,
    // 2, 34, 44" gives 2 here and 34 below.
    EXPECT_EQ(eye->offsetY, 2);
    EXPECT_EQ(eye->originalWidth, 34);
    // nose lists no original size, so its own width of 5 stands in.
    EXPECT_EQ(atlas->findRegion("nose")->originalWidth, 5);
    const auto* mouth = atlas->findRegion("mouth");
    EXPECT_EQ(mouth->originalWidth, 9) << "a new page does not reset the last region's original size";
    const auto* nose = atlas->findRegion("nose");
    EXPECT_EQ(nose->page, 1);
    EXPECT_EQ(nose->index, 2);
    EXPECT_EQ(atlas->pages[1].width, 32);
}

TEST(AtlasTest, UnusableTextIsAnError) {
    // In order: no text, a size before a page is named, a size that is no number, and an xy with
    // one number of two.
    const char* bad[] = {"", "size: 1,2\n", "p.png\nsize: wide, 2\n", "p.png\nr\n  xy: 1\n"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(Atlas::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
