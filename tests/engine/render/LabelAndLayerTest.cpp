// Text labels, colour and gradient layers drawn into a software surface.
#include "RenderFixtures.h"

#include "engine/base/Director.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Texture.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace korvo::test;

namespace {

using LabelAndLayer = RenderFixture;

TEST_F(LabelAndLayer, LabelDrawsItsTextInsideItsBox) {
    Label* l = Label::createWithSystemFont("Korvo 42", bundledFont(), 30);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->getFontFile().empty());
    EXPECT_GT(l->getContentSize().width, 60);
    EXPECT_GT(l->getContentSize().height, 20);
    l->setPosition(100, 100);
    target.drawNode(l);
    Rect box = l->getBoundingBox();
    // These are lower bounds and not exact figures, so the check does not depend on the precise
    // glyph shapes of the font.
    EXPECT_GT(litPixels(box), 100);
    // Nothing leaks outside the label's own rectangle.
    EXPECT_EQ(litPixels(Rect(0, 0, 200, box.getMinY() - 1)), 0);
    // The strip begins one unit right of the box and ends at x = 200: for a box ending at 140 it
    // starts at 141 and is 59 wide.
    EXPECT_EQ(litPixels(Rect(box.getMaxX() + 1, 0, 200 - box.getMaxX() - 1, 200)), 0);
}

TEST_F(LabelAndLayer, ALabelKeepsOnlyTheDeviceCopyAndDrawsTheSameTextOnARendererMetLater) {
    Label* l =
        Label::createWithSystemFont("Korvo 42", bundledFont(), 30, Size(120, 0), TextHAlignment::RIGHT);
    ASSERT_NE(l, nullptr);
    l->setPosition(100, 100);
    target.drawNode(l);
    // The second target is created only after this check, so when it first meets the label the
    // pixel copy is already gone and the text has to come from somewhere else.
    EXPECT_FALSE(l->getTexture()->holdsPixels());
    SoftwareRenderTarget second(200, 200);
    second.drawNode(l);
    // Sampling every second pixel at its centre compares 100 x 100 points. ASSERT stops at the
    // first difference, where EXPECT could report thousands.
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 200; x += 2)
            ASSERT_EQ(second.pixelAtDesign({x + 0.5f, y + 0.5f}), at(x + 0.5f, y + 0.5f)) << x << "," << y;
}

TEST_F(LabelAndLayer, TheHostsResolverDecidesWhatAFamilyNameMeans) {
    // A host without installed fonts (the web page) maps every family to a shipped file.
    const std::string shipped = bundledFont();
    std::vector<std::string> asked;
    // The resolver holds references to two locals of this test while FontCache is a shared
    // instance, so it must be replaced before they go out of scope. The empty resolver set below
    // does that, and the EXPECT checks in between do not leave the test early.
    FontCache::getInstance()->setSystemFontResolver([&](const std::string& family) {
        asked.push_back(family);
        return shipped;
    });
    Label* a = Label::createWithSystemFont("Go", "Helvetica", 20);
    Label* b = Label::createWithSystemFont("On", "Helvetica", 20);
    EXPECT_EQ(a->getFontFile(), shipped);
    EXPECT_EQ(b->getFontFile(), shipped);
    EXPECT_GT(a->getContentSize().width, 10);
    // Two labels named the family but the resolver heard it once, so the second label was served
    // from a remembered answer.
    EXPECT_EQ(asked, std::vector<std::string>{"Helvetica"});

    // Without a resolver a family name finds nothing, and says so.
    FontCache::getInstance()->setSystemFontResolver({});
    // The same name resolved a moment ago, so this also shows that a remembered answer does not
    // outlive the resolver that gave it.
    EXPECT_EQ(FontCache::getInstance()->resolveSystemFont("Helvetica"), "");
    EXPECT_TRUE(h.logged("no installed font matches 'Helvetica'"));
}

TEST_F(LabelAndLayer, LabelRendersOncePerTextChangeAndIsTinted) {
    Label* l = Label::createWithSystemFont("A", bundledFont(), 40);
    // Later checks compare against this count, so the test does not depend on how many renders
    // creation itself takes.
    const int first = l->getRenderCount();
    l->setString("A");
    EXPECT_EQ(l->getRenderCount(), first);
    l->setString("AB");
    EXPECT_EQ(l->getRenderCount(), first + 1);
    target.drawNode(l); // drawing never renders the text again
    target.drawNode(l);
    EXPECT_EQ(l->getRenderCount(), first + 1);

    l->setTextColor({255, 0, 0, 255});
    l->setPosition(100, 100);
    target.drawNode(l);
    // Glyph edges blend with the background, so one clearly red pixel is enough. Both loops test
    // the flag and end at the first hit.
    bool sawRed = false;
    Rect box = l->getBoundingBox();
    for (int y = int(box.getMinY()); y < int(box.getMaxY()) && !sawRed; ++y)
        for (int x = int(box.getMinX()); x < int(box.getMaxX()) && !sawRed; ++x) {
            Color4B c = target.pixelAtDesign({x + 0.5f, y + 0.5f});
            sawRed = c.r > 200 && c.g < 30 && c.b < 30;
        }
    EXPECT_TRUE(sawRed);
}

TEST_F(LabelAndLayer, DimensionsAndAlignmentPlaceTheText) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Rect lit, dark; // inside a 160 x 80 box whose bottom-left is (20, 60)
    };
    // The box spans x 20..180 and y 60..140. For LEFT and TOP the lit part is the corner x 20..60,
    // y 110..140, and the dark part is the column x 120..180. Each dark part has the full height
    // of the box, so it tests horizontal placement only; vertical placement rests on the lit part.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, Rect(20, 110, 40, 30), Rect(120, 60, 60, 80)},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, Rect(140, 60, 40, 30), Rect(20, 60, 60, 80)},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, Rect(80, 85, 40, 30), Rect(20, 60, 30, 80)},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithSystemFont("Hi", bundledFont(), 24, Size(160, 80), c.h, c.v);
        EXPECT_EQ(l->getContentSize(), Size(160, 80));
        // With the anchor at the bottom-left, the position is the corner from which the rectangles
        // of the cases are measured.
        l->setAnchorPoint({0, 0});
        l->setPosition(20, 60);
        // All cases share one target, and the second case expects darkness where the first one
        // drew, so this relies on drawNode starting from an empty picture.
        target.drawNode(l);
        EXPECT_GT(litPixels(c.lit), 20) << int(c.h) << int(c.v);
        EXPECT_EQ(litPixels(c.dark), 0) << int(c.h) << int(c.v);
    }
}

TEST_F(LabelAndLayer, HighResolutionLabelsHaveTheSameSizeInDesignUnits) {
    Label* sd = Label::createWithSystemFont("Level 01", bundledFont(), 30);
    // The factor is raised only while the second label is created. It is back at 1 before the
    // ASSERT, which could otherwise leave the test with the factor still at 2.
    Director::getInstance()->setContentScaleFactor(2);
    Label* hd = Label::createWithSystemFont("Level 01", bundledFont(), 30);
    Director::getInstance()->setContentScaleFactor(1);
    ASSERT_NE(hd->getTexture(), nullptr);
    EXPECT_EQ(hd->getTexture()->getContentScale(), 2);
    // Glyph metrics are rounded at each size, so the width need not double exactly; 100 pixels
    // must grow to more than 150.
    EXPECT_GT(hd->getTexture()->getPixelsWide(), sd->getTexture()->getPixelsWide() * 3 / 2);
    EXPECT_NEAR(hd->getContentSize().width, sd->getContentSize().width, 2);
    EXPECT_NEAR(hd->getContentSize().height, sd->getContentSize().height, 2);
}

TEST_F(LabelAndLayer, MissingFontFallsBackToTheSystemSans) {
    Label* l = Label::createWithTTF("x", "res/fonts/no-such-font.ttf", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->getTexture(), nullptr);
    // The fallback still gives a usable label, so the log is what tells that the file was missing.
    EXPECT_TRUE(h.logged("no-such-font.ttf"));
}

TEST_F(LabelAndLayer, EmptyTextHasNoTextureAndDrawsNothing) {
    Label* l = Label::createWithSystemFont("", bundledFont(), 20);
    // The label itself exists without a texture, and the draw below has to cope with that.
    EXPECT_EQ(l->getTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    target.drawNode(l);
    EXPECT_EQ(litPixels(Rect(0, 0, 200, 200)), 0);
}

TEST_F(LabelAndLayer, ColourLayerFillsItsRectangleWithItsAlpha) {
    LayerColor* l = LayerColor::create({255, 255, 255, 128}, 50, 40);
    EXPECT_EQ(l->getOpacity(), 128);
    l->setPosition(10, 20);
    target.drawNode(l);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128 in each channel. The layer covers
    // x 10..60 and y 20..60, so the first two points lie just inside opposite corners and the last
    // two just past the right and top edges.
    EXPECT_TRUE(near(target.pixelAtDesign({11, 21}), {128, 128, 128, 255}, 3));
    EXPECT_TRUE(near(target.pixelAtDesign({59, 59}), {128, 128, 128, 255}, 3));
    EXPECT_TRUE(near(target.pixelAtDesign({61, 30}), kBlack));
    EXPECT_TRUE(near(target.pixelAtDesign({30, 61}), kBlack));
}

TEST_F(LabelAndLayer, GradientRunsFromStartAtTheTopToEndAtTheBottomAndFollowsChanges) {
    LayerGradient* g = LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255});
    g->setContentSize({200, 200});
    target.drawNode(g);
    Color4B top = target.pixelAtDesign({100, 199}), bottom = target.pixelAtDesign({100, 1});
    Color4B mid = target.pixelAtDesign({100, 100});
    // One unit from the top the start colour still has a share of 199/200, about 254 of 255, so
    // 245 leaves room for rounding.
    EXPECT_GT(top.r, 245);
    EXPECT_LT(top.b, 10);
    EXPECT_GT(bottom.b, 245);
    EXPECT_LT(bottom.r, 10);
    // Halfway down, each colour contributes half of 255, about 128.
    EXPECT_NEAR(mid.r, 128, 8);
    EXPECT_NEAR(mid.b, 128, 8);

    // Colours and alphas may change between frames.
    g->setStartColor({0, 255, 0});
    // Only the opacity of the end changes; its colour stays blue. The bottom must turn black
    // because the background shows through there.
    g->setEndOpacity(0);
    target.drawNode(g);
    top = target.pixelAtDesign({100, 199});
    bottom = target.pixelAtDesign({100, 1});
    EXPECT_GT(top.g, 245);
    EXPECT_TRUE(near(bottom, kBlack, 6)) << bottom;

    // A sideways vector shades left to right.
    g->setColors({255, 255, 255, 255}, {0, 0, 0, 255});
    g->setVector({1, 0});
    target.drawNode(g);
    EXPECT_GT(target.pixelAtDesign({1, 100}).r, 245);
    EXPECT_LT(target.pixelAtDesign({199, 100}).r, 10);
}

} // namespace
