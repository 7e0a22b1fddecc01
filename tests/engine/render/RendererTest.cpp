// Drawing through the software back end, checked pixel by pixel: where nodes land under
// anchors and nested transforms, which way rotation turns, how opacity cascades, the
// drawing order, clipping, the 2x content scale and the order of custom commands.
#include "RenderFixtures.h"

#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/render/LayerColor.h"
#include "engine/render/PictureBleed.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace korvo::test;

namespace {

class RenderTest : public RenderFixture {
  protected:
    engine::Node* root = Node::create();
    void draw() { target.drawNode(root); }
};

TEST_F(RenderTest, AnchorPlacesTheContentAroundThePosition) {
    struct Case {
        Vec2 anchor;
        Vec2 inside, outside;
    };
    // A 20 x 10 sprite at (100, 100).
    const Case cases[] = {
        {{0.5f, 0.5f}, {91, 96}, {111, 100}}, // centred: x 90..110, y 95..105
        {{0, 0}, {101, 101}, {99, 101}},      // from the position up and right
        {{1, 1}, {81, 91}, {101, 99}},        // from the position down and left
    };
    for (const Case& c : cases) {
        root->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(solidTexture(20, 10, kRed));
        s->setAnchorPoint(c.anchor);
        s->setPosition(100, 100);
        root->addChild(s);
        draw();
        EXPECT_TRUE(near(at(c.inside.x, c.inside.y), kRed)) << c.anchor.x << "," << c.anchor.y;
        EXPECT_TRUE(near(at(c.outside.x, c.outside.y), kBlack)) << c.anchor.x << "," << c.anchor.y;
    }
}

TEST_F(RenderTest, PositiveRotationTurnsClockwise) {
    // A 40 x 6 bar pointing right from (100, 100); 90 degrees clockwise points it down.
    Sprite* s = Sprite::createWithTexture(solidTexture(40, 6, kGreen));
    s->setAnchorPoint({0, 0.5f});
    s->setPosition(100, 100);
    s->setRotation(90);
    root->addChild(s);
    draw();
    EXPECT_TRUE(near(at(100, 70), kGreen));
    EXPECT_TRUE(near(at(120, 100), kBlack));
    EXPECT_TRUE(near(at(100, 130), kBlack));
}

TEST_F(RenderTest, NestedScaleRotationAndAnchorsCompose) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(-90); // counter-clockwise: the parent's +x points up
    root->addChild(parent);
    Sprite* child = Sprite::createWithTexture(solidTexture(10, 4, kBlue));
    child->setAnchorPoint({0, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);
    draw();
    // Child space x 0..10 -> parent x 10..20 -> world y 120..140 above (100, 100).
    Vec2 mid = child->convertToWorldSpace({5, 2});
    EXPECT_NEAR(mid.x, 100, 1e-3);
    EXPECT_NEAR(mid.y, 130, 1e-3);
    EXPECT_TRUE(near(at(100, 130), kBlue));
    EXPECT_TRUE(near(at(100, 121), kBlue));
    EXPECT_TRUE(near(at(100, 118), kBlack));
    EXPECT_TRUE(near(at(106, 130), kBlack)); // 4 units tall scaled by 2: x 96..104
}

TEST_F(RenderTest, FlipMirrorsThePicture) {
    struct Case {
        bool fx, fy;
        Color4B topLeft;
    };
    const Case cases[] = {
        {false, false, kRed}, {true, false, kGreen}, {false, true, kBlue}, {true, true, kWhite}};
    for (const Case& c : cases) {
        root->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(Texture::createWithSurface(quadrantSurface(40, 40)));
        s->setPosition(100, 100);
        s->setFlippedX(c.fx);
        s->setFlippedY(c.fy);
        root->addChild(s);
        draw();
        EXPECT_TRUE(near(at(85, 115), c.topLeft)) << c.fx << c.fy << " got " << at(85, 115);
    }
}

TEST_F(RenderTest, QuarterTurnsTurnThePictureClockwise) {
    // Where the red top-left quadrant ends up after each quarter turn.
    struct Case {
        float degrees;
        Vec2 red;
    };
    const Case cases[] = {
        {0, {90, 110}}, {90, {110, 110}}, {180, {110, 90}}, {270, {90, 90}}, {-90, {90, 90}}};
    for (const Case& c : cases) {
        root->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(Texture::createWithSurface(quadrantSurface(40, 40)));
        s->setPosition(100, 100);
        s->setRotation(c.degrees);
        root->addChild(s);
        draw();
        EXPECT_TRUE(near(at(c.red.x, c.red.y), kRed)) << c.degrees << " got " << at(c.red.x, c.red.y);
        EXPECT_TRUE(near(at(200 - c.red.x, 200 - c.red.y), kWhite)) << c.degrees;
    }
}

TEST_F(RenderTest, OpacityCascadesToChildrenOnlyWhenEnabled) {
    Node* parent = Node::create();
    root->addChild(parent);
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    s->setPosition(50, 50);
    parent->addChild(s);
    parent->setOpacity(128);
    draw();
    EXPECT_TRUE(near(at(50, 50), kWhite)); // not cascading: the child keeps 255

    parent->setCascadeOpacityEnabled(true);
    s->setOpacity(128); // 128 * 128 / 255 = 64
    draw();
    EXPECT_TRUE(near(at(50, 50), {64, 64, 64, 255}, 4)) << at(50, 50);

    parent->setOpacity(255);
    draw();
    EXPECT_TRUE(near(at(50, 50), {128, 128, 128, 255}, 4)) << at(50, 50);
}

TEST_F(RenderTest, ColourTintMultipliesThePicture) {
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, {200, 100, 255, 255}));
    s->setPosition(50, 50);
    s->setColor({255, 128, 0});
    root->addChild(s);
    draw();
    EXPECT_TRUE(near(at(50, 50), {200, 50, 0, 255}, 3)) << at(50, 50);
}

TEST_F(RenderTest, ZOrderThenArrivalDecideWhatIsOnTop) {
    auto square = [&](Color4B c, int z) {
        Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, c));
        s->setPosition(50, 50);
        root->addChild(s, z);
        return s;
    };
    square(kRed, 2);
    square(kGreen, 1);
    draw();
    EXPECT_TRUE(near(at(50, 50), kRed)); // higher z in front although added first

    square(kBlue, 2);
    draw();
    EXPECT_TRUE(near(at(50, 50), kBlue)); // equal z: the later arrival in front

    // Negative z children go behind their parent's own picture.
    root->removeAllChildren();
    Sprite* parent = square(kWhite, 0);
    Sprite* behind = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    behind->setPosition(10, 10);
    parent->addChild(behind, -1);
    draw();
    EXPECT_TRUE(near(at(50, 50), kWhite));
}

TEST_F(RenderTest, ScissorClipsAndNestedScissorsIntersect) {
    auto full = LayerColor::create(kGreen, 200, 200);
    auto clipped = [&](std::vector<Rect> clips) {
        Renderer& r = target.getRenderer();
        r.beginFrame();
        for (const Rect& c : clips)
            r.pushScissor(c);
        full->visit(r, AffineTransform::IDENTITY);
        for (std::size_t i = 0; i < clips.size(); ++i)
            r.popScissor();
        // After the pops nothing is clipped any more.
        EXPECT_FALSE(r.isScissorEnabled());
        r.endFrame();
    };
    clipped({Rect(50, 50, 100, 40)});
    EXPECT_TRUE(near(at(51, 51), kGreen));
    EXPECT_TRUE(near(at(149, 89), kGreen));
    EXPECT_TRUE(near(at(49, 70), kBlack));
    EXPECT_TRUE(near(at(100, 91), kBlack));

    clipped({Rect(50, 50, 100, 100), Rect(120, 20, 100, 50)}); // overlap: x 120..150, y 50..70
    EXPECT_TRUE(near(at(130, 60), kGreen));
    EXPECT_TRUE(near(at(110, 60), kBlack));
    EXPECT_TRUE(near(at(130, 40), kBlack));
    EXPECT_TRUE(near(at(130, 80), kBlack));

    clipped({Rect(0, 0, 50, 50), Rect(100, 100, 50, 50)}); // disjoint: nothing at all
    for (Vec2 p : {Vec2(25, 25), Vec2(125, 125), Vec2(75, 75)})
        EXPECT_TRUE(near(at(p.x, p.y), kBlack));
}

TEST_F(RenderTest, ScissorStackRestoresTheOuterClip) {
    Renderer& r = target.getRenderer();
    r.beginFrame();
    r.pushScissor(Rect(0, 0, 100, 200));
    r.pushScissor(Rect(0, 0, 50, 50));
    r.popScissor();
    EXPECT_EQ(r.getScissorRect(), Rect(0, 0, 100, 200));
    LayerColor::create(kRed, 200, 200)->visit(r, AffineTransform::IDENTITY);
    r.popScissor();
    r.endFrame();
    EXPECT_TRUE(near(at(90, 150), kRed));
    EXPECT_TRUE(near(at(110, 150), kBlack));
}

TEST_F(RenderTest, HighResolutionImagesDrawAtHalfTheirPixels) {
    // A 2x image of 64 px is 32 units; on a view of 2 pixels per unit it covers 64 pixels.
    Director::getInstance()->setContentScaleFactor(2);
    Texture* hd = solidTexture(64, 64, kRed, Director::getInstance()->getContentScaleFactor());
    Sprite* s = Sprite::createWithTexture(hd);
    EXPECT_EQ(s->getContentSize(), Size(32, 32));
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    root->addChild(s);
    target.setDesignSize({100, 100});
    draw();
    EXPECT_TRUE(near(target.pixelAt(21, 200 - 21), kRed));
    EXPECT_TRUE(near(target.pixelAt(83, 200 - 83), kRed));
    EXPECT_TRUE(near(target.pixelAt(85, 200 - 85), kBlack));
    EXPECT_TRUE(near(target.pixelAt(18, 200 - 30), kBlack));
    Director::getInstance()->setContentScaleFactor(1);
}

TEST_F(RenderTest, LetterboxedViewDrawsOnlyInsideItsViewport) {
    // A square design on a wide frame: uniform scale 2, bars of 50 pixels left and right.
    View view;
    view.setFrameSize(300, 200);
    view.setDesignResolutionSize(100, 100, ResolutionPolicy::SHOW_ALL);
    SoftwareRenderTarget wide(300, 200);
    wide.getRenderer().setProjectionFromView(view);
    Node* tree = Node::create();
    LayerColor* oversized = LayerColor::create(kRed, 300, 300);
    oversized->setPosition(-100, -100);
    tree->addChild(oversized);
    Sprite* corner = Sprite::createWithTexture(solidTexture(10, 10, kGreen));
    corner->setAnchorPoint({0, 0});
    tree->addChild(corner); // design (0, 0)..(10, 10): pixels x 50..70, y 180..200
    wide.drawNode(tree);
    EXPECT_TRUE(near(wide.pixelAt(25, 100), kBlack));
    EXPECT_TRUE(near(wide.pixelAt(275, 100), kBlack));
    EXPECT_TRUE(near(wide.pixelAt(150, 100), kRed));
    EXPECT_TRUE(near(wide.pixelAt(60, 190), kGreen));
    EXPECT_TRUE(near(wide.pixelAt(72, 190), kRed));
}

TEST_F(RenderTest, OneTextureDrawsOnSeveralRenderers) {
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, kGreen));
    s->setPosition(50, 50);
    auto second = std::make_unique<SoftwareRenderTarget>(100, 100);
    for (int round = 0; round < 2; ++round) {
        target.drawNode(s);
        second->drawNode(s);
        EXPECT_TRUE(near(at(50, 50), kGreen));
        EXPECT_TRUE(near(second->pixelAtDesign({50, 50}), kGreen));
    }
    second.reset(); // its copy goes with it; the first target still draws
    target.drawNode(s);
    EXPECT_TRUE(near(at(50, 50), kGreen));
}

TEST_F(RenderTest, RenderToPngWritesThePicture) {
    std::string path = std::string(std::getenv("KORVO_DATA_DIR")) + "/shot.png";
    Sprite* s = Sprite::createWithTexture(solidTexture(50, 50, kBlue));
    s->setPosition(50, 50);
    ASSERT_TRUE(SoftwareRenderTarget::renderToPng(s, {100, 100}, 64, 32, path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 32);
    SDL_FreeSurface(back);
    EXPECT_FALSE(SoftwareRenderTarget::renderToPng(s, {100, 100}, 64, 32, "/no/such/folder/shot.png"));
}

TEST_F(RenderTest, SpriteContentSizeMovesTheAnchorButKeepsThePicture) {
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    s->setAnchorPoint({0, 0});
    s->setPosition(50, 50);
    s->setContentSize({80, 80});
    root->addChild(s);
    draw();
    EXPECT_TRUE(near(at(60, 60), kRed));
    EXPECT_TRUE(near(at(75, 75), kBlack)); // not stretched to 80 x 80
    s->setAnchorPoint({0.5f, 0.5f});       // now 40 units in: the picture moves by -40
    draw();
    EXPECT_TRUE(near(at(20, 20), kRed));
    EXPECT_TRUE(near(at(60, 60), kBlack));
}

// Records its place in the drawing order when drawn.
class OrderNode : public Node {
  public:
    static OrderNode* create(std::vector<std::string>* log, std::string name) {
        auto* n = createWithInit<OrderNode>();
        n->_log = log;
        n->_label = std::move(name);
        return n;
    }
    void draw(Renderer&, const AffineTransform&) override { _log->push_back(_label); }
    std::vector<std::string>* _log = nullptr;
    std::string _label;
};

// Wraps its children in two commands, as clipped game nodes do.
class CommandNode : public Node {
  public:
    std::vector<std::string>* log = nullptr;
    CustomCommand before, after;
    void visit(Renderer& r, const AffineTransform& parent) override {
        r.pushMatrix();
        r.loadMatrix(getNodeToParentTransform().concat(parent));
        before.init(0);
        before.func = [this] { log->push_back("before"); };
        r.addCommand(&before);
        Node::visit(r, parent);
        after.func = [this] { log->push_back("after"); };
        r.addCommand(&after);
        r.popMatrix();
    }
};

TEST_F(RenderTest, CustomCommandsRunInDrawingOrder) {
    std::vector<std::string> log;
    root->addChild(OrderNode::create(&log, "first"));
    auto* wrap = createWithInit<CommandNode>();
    wrap->log = &log;
    wrap->addChild(OrderNode::create(&log, "inside"));
    root->addChild(wrap);
    root->addChild(OrderNode::create(&log, "last"));
    draw();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "before", "inside", "after", "last"}));
}

TEST_F(RenderTest, CommandsSeeEverythingDrawnBeforeThem) {
    // A command that reads pixels must find the earlier triangles already on the target.
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    s->setPosition(50, 50);
    Color4B seen;
    target.getRenderer().beginFrame();
    s->visit(target.getRenderer(), AffineTransform::IDENTITY);
    Renderer* current = nullptr;
    target.getRenderer().addCustomCommand([&] {
        seen = at(50, 50);
        current = Renderer::getCurrent();
    });
    target.getRenderer().endFrame();
    EXPECT_TRUE(near(seen, kRed));
    EXPECT_EQ(current, &target.getRenderer());
    EXPECT_EQ(Renderer::getCurrent(), nullptr); // only while a frame is drawn
}

std::string slurpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PNG file of `surface` (freed), with the generator's "already bled" mark when `marked`.
std::string pictureFile(SDL_Surface* surface, const std::string& name, bool marked) {
    const std::string path = writePng(surface, name);
    if (!marked) return path;
    std::string png = slurpFile(path);
    const std::string body = std::string("tEXt") + picturebleed::kPngKeyword + '\0' + picturebleed::kPngValue;
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const std::size_t afterHeader = 8 + 8 + 13 + 4; // signature, then the whole IHDR chunk
    png.insert(afterHeader, be32(uint32_t(body.size() - 4)) + body + be32(crc));
    std::ofstream(path, std::ios::binary) << png;
    return path;
}

TEST_F(RenderTest, InvisiblePixelsTakeTheColourOfTheirNeighboursUnlessThePictureSaysItIsBled) {
    // Filtered scaling samples across edges; transparent black would darken them. Pictures
    // the generator made are bled already and say so; only others are bled at load, whether
    // decoded at once, when first used (as headless runs do) or on a worker (as windows do).
    auto picture = [] {
        SDL_Surface* s = solidSurface(8, 4, {0, 0, 0, 0});
        SDL_Rect left{0, 0, 4, 4};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        return s;
    };
    TextureCache* cache = TextureCache::getInstance();
    enum class When { Now, WhenUsed, OnAWorker };
    for (When when : {When::Now, When::WhenUsed, When::OnAWorker}) {
        for (bool marked : {false, true}) {
            SCOPED_TRACE(std::string(marked ? "marked" : "unmarked") + ", decoded " +
                         (when == When::Now        ? "now"
                          : when == When::WhenUsed ? "when used"
                                                   : "on a worker"));
            cache->setDecodeWhenDrawn(when == When::WhenUsed);
            cache->setDecodeInBackground(when == When::OnAWorker);
            const std::string path = pictureFile(picture(), marked ? "marked.png" : "plain.png", marked);
            const std::string bytes = slurpFile(path);
            EXPECT_EQ(
                picturebleed::isMarkedBled(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                marked);
            Texture* t = cache->addImage(path);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getPixelsWide(), 8);
            EXPECT_EQ(t->getPixelsHigh(), 4);
            auto pixel = [&](int x) {
                Color4B c;
                SDL_GetRGBA(static_cast<Uint32*>(t->getSurface()->pixels)[x], t->getSurface()->format, &c.r,
                            &c.g, &c.b, &c.a);
                return c;
            };
            EXPECT_EQ(pixel(0), Color4B(255, 0, 0, 255));
            EXPECT_EQ(pixel(4), marked ? Color4B(0, 0, 0, 0) : Color4B(255, 0, 0, 0));
            EXPECT_EQ(pixel(5), marked ? Color4B(0, 0, 0, 0) : Color4B(255, 0, 0, 0));
            EXPECT_EQ(pixel(7).a, 0);
            cache->removeTexture(t);
        }
    }
    cache->setDecodeWhenDrawn(false);
    cache->setDecodeInBackground(false);
}

TEST_F(RenderTest, APictureDecodedLaterThatTurnsOutDamagedKeepsItsSizeAndDrawsNothing) {
    // Its size was read from the header and given to every sprite built with it before the
    // pixels were looked at, so it keeps that size; the rest of the frame still draws.
    const std::string good = pictureFile(solidSurface(6, 3, {0, 255, 0, 255}), "whole.png", true);
    std::string bytes = slurpFile(good);
    bytes.resize(40); // the header survives, the pixels do not
    const std::string path = good.substr(0, good.rfind('/') + 1) + "cut.png";
    std::ofstream(path, std::ios::binary) << bytes;
    TextureCache* cache = TextureCache::getInstance();
    for (bool onAWorker : {false, true}) {
        SCOPED_TRACE(onAWorker ? "on a worker" : "when used");
        cache->setDecodeWhenDrawn(!onAWorker);
        cache->setDecodeInBackground(onAWorker);
        Texture* t = cache->addImage(path);
        cache->setDecodeWhenDrawn(false);
        cache->setDecodeInBackground(false);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getContentSize(), Size(6, 3));
        ASSERT_NE(t->getSurface(), nullptr);
        EXPECT_EQ(t->getSurface()->w, 6);
        Color4B c;
        SDL_GetRGBA(static_cast<Uint32*>(t->getSurface()->pixels)[0], t->getSurface()->format, &c.r, &c.g,
                    &c.b, &c.a);
        EXPECT_EQ(c.a, 0) << "clear";
        cache->removeTexture(t);
    }
}

TEST_F(RenderTest, APictureAskedForByNameIsWhatTheNameLeadsToNow) {
    // Names are remembered with their textures; a texture that leaves or is replaced, or search
    // paths that change, must not leave a name pointing at the old one.
    const char* dir = std::getenv("KORVO_DATA_DIR");
    const std::string root = std::string(dir ? dir : "/tmp") + "/";
    for (const char* folder : {"named-a", "named-b"})
        std::filesystem::create_directories(root + folder);
    writePng(solidSurface(4, 2, {255, 0, 0, 255}), "named-a/p.png");
    writePng(solidSurface(6, 2, {0, 255, 0, 255}), "named-b/p.png");
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    TextureCache* cache = TextureCache::getInstance();
    auto width = [&] {
        Texture* t = cache->addImage("p.png");
        return t ? t->getPixelsWide() : 0;
    };

    files->setSearchPaths({root + "named-a/"});
    EXPECT_EQ(width(), 4);
    EXPECT_EQ(cache->addImage("p.png"), cache->addImage("p.png"));
    cache->removeTexture(cache->addImage("p.png"));
    EXPECT_EQ(width(), 4) << "loaded again after it left";
    cache->removeUnusedTextures();
    EXPECT_EQ(width(), 4) << "loaded again after the unused ones left";
    Texture* other = solidTexture(9, 2, {0, 0, 255, 255});
    cache->addTexture(other, cache->addImage("p.png")->getPath());
    EXPECT_EQ(cache->addImage("p.png"), other) << "replaced under its path";
    files->setSearchPaths({root + "named-b/", root + "named-a/"});
    EXPECT_EQ(width(), 6) << "the search paths lead elsewhere now";
    files->setSearchPaths({root + "named-a/"});
    EXPECT_EQ(width(), 9);

    files->setSearchPaths(paths);
    cache->removeUnusedTextures();
}

TEST_F(RenderTest, APictureFromAFileIsHeldOnceAfterUploadAndStillDrawsEverywhere) {
    // The renderer keeps its own copy; the cache's goes, and comes back from the file for a
    // renderer met later (a screenshot) with the same pixels.
    TextureCache* cache = TextureCache::getInstance();
    Texture* t = cache->addImage(writePng(quadrantSurface(20, 20), "held-once.png"));
    ASSERT_NE(t, nullptr);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(50, 50);
    EXPECT_TRUE(t->holdsPixels());
    target.drawNode(s);
    EXPECT_FALSE(t->holdsPixels()) << "uploaded, the CPU copy is let go";
    EXPECT_EQ(t->heldBytes(), 20u * 20 * 4);
    auto second = std::make_unique<SoftwareRenderTarget>(100, 100);
    second->drawNode(s);
    EXPECT_TRUE(near(second->pixelAtDesign({45, 55}), kRed));
    EXPECT_TRUE(near(second->pixelAtDesign({55, 45}), kWhite));
    EXPECT_EQ(t->heldBytes(), 2u * 20 * 20 * 4) << "one copy per renderer, none of its own";
    target.drawNode(s);
    EXPECT_TRUE(near(at(45, 55), kRed));

    // A picture made in code has nowhere to come back from: it keeps its pixels.
    Texture* made = solidTexture(4, 4, kBlue);
    Sprite* m = Sprite::createWithTexture(made);
    target.drawNode(m);
    EXPECT_TRUE(made->holdsPixels());
    cache->removeTexture(t);
}

TEST_F(RenderTest, UnusedPicturesMakeWayAtTheNextLoadBeyondTheBudgetTheOldestFirst) {
    TextureCache* cache = TextureCache::getInstance();
    const std::size_t budget = cache->getUnusedBudget();
    const std::size_t picture = 16 * 16 * 4; // bytes held once drawn
    cache->setUnusedBudget(picture);
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(writePng(solidSurface(16, 16, kGreen), "budget-" + std::to_string(i) + ".png"));
    auto loadAndDraw = [&](const std::string& file) {
        Texture* t = cache->addImage(file);
        Sprite* s = Sprite::createWithTexture(t);
        target.drawNode(s); // now it holds pixels on the device
        return t;
    };
    Texture* held = loadAndDraw(files[0]);
    held->retain(); // a screen still shows it
    for (int i = 1; i <= 3; ++i)
        loadAndDraw(files[i]);
    h.step(); // the sprites go; two unused pictures, one over the budget (the renderer holds
              // the last one it drew until it draws another)
    EXPECT_NE(cache->getTextureForKey(files[1]), nullptr) << "nothing goes until something is loaded";
    Texture* undecoded = Texture::createDecodedWhenUsed(16, 16, 1, [] { return solidSurface(16, 16, kRed); });
    cache->addTexture(undecoded, "made-elsewhere");
    loadAndDraw(files[4]);
    EXPECT_EQ(cache->getTextureForKey(files[1]), nullptr) << "the oldest unused one went";
    EXPECT_NE(cache->getTextureForKey(files[2]), nullptr);
    EXPECT_NE(cache->getTextureForKey(files[3]), nullptr);
    EXPECT_EQ(cache->getTextureForKey(files[0]), held) << "a held picture stays";
    EXPECT_EQ(cache->getTextureForKey("made-elsewhere"), undecoded)
        << "one made elsewhere cannot be loaded again";

    cache->setUnusedBudget(0);
    target.drawNode(Sprite::createWithTexture(held)); // the renderer lets go of the last one it drew
    h.step();
    loadAndDraw(files[1]);
    EXPECT_EQ(cache->getTextureForKey(files[2]), nullptr);
    EXPECT_EQ(cache->getTextureForKey(files[3]), nullptr);
    EXPECT_EQ(cache->getTextureForKey(files[4]), nullptr);
    EXPECT_NE(cache->getTextureForKey(files[1]), nullptr) << "the one just loaded is drawn";
    held->release();
    cache->setUnusedBudget(budget);
    cache->removeUnusedTextures();
}

TEST_F(RenderTest, MatrixStackPushLoadPop) {
    Renderer& r = target.getRenderer();
    r.beginFrame();
    AffineTransform moved{1, 0, 0, 1, 30, 40};
    r.pushMatrix();
    r.loadMatrix(moved);
    r.pushMatrix();
    r.multMatrix(AffineTransform{2, 0, 0, 2, 0, 0});
    EXPECT_EQ(r.getMatrix().apply({1, 1}).x, 32);
    r.popMatrix();
    EXPECT_EQ(r.getMatrix().apply({0, 0}), Vec2(30, 40));
    r.popMatrix();
    EXPECT_EQ(r.getMatrix().apply({0, 0}), Vec2(0, 0));
    r.popMatrix(); // one too many: logged, identity kept
    EXPECT_EQ(r.getMatrix().apply({5, 5}), Vec2(5, 5));
    r.endFrame();
    EXPECT_TRUE(h.logged("popMatrix without a matching push"));
}

TEST_F(RenderTest, OneTextureIsOneBatchAndOffscreenQuadsCostNothing) {
    Texture* t = solidTexture(4, 4, kRed);
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(float(i * 4), 100);
        root->addChild(s);
    }
    draw();
    EXPECT_EQ(target.getRenderer().getDrawCallCount(), 1);
    root->setPosition(0, 5000); // all off screen
    draw();
    EXPECT_EQ(target.getRenderer().getDrawCallCount(), 0);
}

} // namespace
