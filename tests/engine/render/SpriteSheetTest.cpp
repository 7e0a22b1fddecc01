// Sprite sheets: both property-list formats, frames stored turned, trimmed frames, frame
// animation, nine-slice stretching and the sprite batch.
#include "RenderFixtures.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <fstream>

using namespace engine;
using namespace korvo::test;

namespace {

// The sheet: at (0, 0) a 32 x 32 quadrant picture, at (32, 0) a 16 x 32 quadrant picture
// stored turned 90 degrees clockwise (so it takes 32 x 16 there), the rest transparent.
std::string writeSheetPng(const std::string& name) {
    // The picture is 64 x 32, so quadrant picture a fills the left half and the turned b takes the
    // upper part of the right half.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, 0);
    SDL_Surface* a = quadrantSurface(32, 32);
    // Reused by the blit as its destination, and SDL writes the clipped rectangle back into it, so
    // it has to be a variable of its own.
    SDL_Rect at{0, 0, 32, 32};
    SDL_BlitSurface(a, nullptr, sheet, &at);
    SDL_FreeSurface(a);
    SDL_Surface* b = quadrantSurface(16, 32);
    // The turned copy moves raw 32-bit pixels and converts nothing, so both surfaces must share
    // one four-byte pixel layout; the blit above would have converted.
    auto* src = static_cast<Uint32*>(b->pixels);
    auto* dst = static_cast<Uint32*>(sheet->pixels);
    // SDL gives the pitch in bytes and rows may be padded, so the step from row to row comes from
    // the pitch, in pixels, and not from the width.
    const int dstPitch = sheet->pitch / 4, srcPitch = b->pitch / 4;
    // Walks the 32 x 16 place on the sheet and fetches for each pixel its source in the upright 16
    // x 32 picture. Sheet pixel (32, 0) takes source (0, 31), the bottom left, and sheet pixel
    // (63, 0) takes source (0, 0), the top left: the top left corner lands at the top right, which
    // is a clockwise quarter turn.
    for (int y2 = 0; y2 < 16; ++y2)
        for (int x2 = 0; x2 < 32; ++x2)
            dst[y2 * dstPitch + 32 + x2] = src[(31 - x2) * srcPitch + y2];
    SDL_FreeSurface(b);
    return writePng(sheet, name);
}

// Writes the text under the test data directory, or /tmp when the variable is unset, and returns
// the full path. A second call with the same name replaces the file.
std::string writeText(const std::string& name, const std::string& text) {
    const char* dir = std::getenv("KORVO_DATA_DIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement; the
    // file is complete before its path is handed to a loader.
    std::ofstream(path) << text;
    return path;
}

// Wraps ready-made frame entries in the smallest property list the tests need. The arguments go in
// unescaped, so they must already be valid XML text; the format number has to match the key names
// used in the frames.
std::string plistWith(const std::string& frames, int format, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict></dict></plist>\n";
}

// The size in b.png's frame is the upright 16 x 32, although the picture covers 32 x 16 on the
// sheet. For trimmed.png a centred picture would start at (8, 4) in the 48 x 40 canvas, counted
// from the top left; the colour rectangle starts at (12, 2), hence the offset {4,2}. The last
// frame starts at x 60 and is 32 wide on a 64-wide sheet, so only 4 columns of it exist.
const char* kFormat2 = "<key>a.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
                       "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                       "<key>sourceColorRect</key><string>{{0,0},{32,32}}</string>"
                       "<key>sourceSize</key><string>{32,32}</string></dict>"
                       "<key>b.png</key><dict><key>frame</key><string>{{32,0},{16,32}}</string>"
                       "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
                       "<key>sourceColorRect</key><string>{{0,0},{16,32}}</string>"
                       "<key>sourceSize</key><string>{16,32}</string></dict>"
                       // Trimmed: the 32 x 32 picture came from a 48 x 40 canvas, 4 right and 2 up.
                       "<key>trimmed.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
                       "<key>offset</key><string>{4,2}</string><key>rotated</key><false/>"
                       "<key>sourceColorRect</key><string>{{12,2},{32,32}}</string>"
                       "<key>sourceSize</key><string>{48,40}</string></dict>"
                       "<key>outside.png</key><dict><key>frame</key><string>{{60,0},{32,32}}</string>"
                       "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                       "<key>sourceSize</key><string>{32,32}</string></dict>";

// The same two places on the sheet as a.png and b.png, under format 3's key names. Other frame
// names are used so that both lists can be loaded into the one cache together, and a3.png also
// carries an alias.
const char* kFormat3 =
    "<key>a3.png</key><dict><key>aliases</key><array><string>alias.png</string></array>"
    "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{32,32}</string>"
    "<key>spriteSourceSize</key><string>{32,32}</string>"
    "<key>textureRect</key><string>{{0,0},{32,32}}</string>"
    "<key>textureRotated</key><false/></dict>"
    "<key>b3.png</key><dict><key>spriteOffset</key><string>{0,0}</string>"
    "<key>spriteSize</key><string>{16,32}</string>"
    "<key>spriteSourceSize</key><string>{16,32}</string>"
    "<key>textureRect</key><string>{{32,0},{16,32}}</string>"
    "<key>textureRotated</key><true/></dict>";

// Each test starts with empty caches and a freshly written sheet.png. The helpers draw a frame by
// name and sample it, so a test has to load its property list before calling them.
class SpriteSheet : public RenderFixture {
  protected:
    void SetUp() override {
        // The caches are singletons and outlive a test, so frames or textures left by an earlier
        // one could satisfy a lookup that ought to fail here, or upset the frame count.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        writeSheetPng("sheet.png");
    }
    void TearDown() override { SpriteFrameCache::getInstance()->removeSpriteFrames(); }
    // Draws the frame centred at (100, 100) and reads the colour at its four quarter points.
    std::array<Color4B, 4> quarters(const std::string& frame) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        // A non-void helper can't use ASSERT, so the failure is recorded above and the null is
        // caught here; the zeroed colours then fail the caller's checks too instead of crashing.
        if (!s) return {};
        s->setPosition(100, 100);
        target.drawNode(s);
        // The points follow the frame's own upright size. For b.png, 16 x 32, qx is 4 and qy is 8,
        // giving x 96 and 104, y 108 and 92, each in the middle of one quadrant. Y grows upwards,
        // so the first two are the top ones.
        Size z = s->getContentSize();
        float qx = z.width / 4, qy = z.height / 4;
        return {at(100 - qx, 100 + qy), at(100 + qx, 100 + qy), at(100 - qx, 100 - qy),
                at(100 + qx, 100 - qy)};
    }
    // The four colours differ, so a wrong turn or a mirrored frame can't pass. Shown as it lies on
    // the sheet, b.png would have blue at its top left, because its bottom left corner is stored
    // there.
    void expectUpright(const std::string& frame) {
        auto q = quarters(frame);
        EXPECT_TRUE(near(q[0], kRed)) << frame << " top-left " << q[0];
        EXPECT_TRUE(near(q[1], kGreen)) << frame << " top-right " << q[1];
        EXPECT_TRUE(near(q[2], kBlue)) << frame << " bottom-left " << q[2];
        EXPECT_TRUE(near(q[3], kWhite)) << frame << " bottom-right " << q[3];
    }
};

TEST_F(SpriteSheet, BothFormatsGiveUprightFramesIncludingTurnedOnes) {
    // Both lists are loaded before anything is drawn, so the second load must also leave the first
    // one's frames in place.
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(writeText("sheet2.plist", plistWith(kFormat2, 2, "sheet.png")));
    cache->addSpriteFramesWithFile(writeText("sheet3.plist", plistWith(kFormat3, 3, "sheet.png")));
    for (const char* name : {"a.png", "b.png", "a3.png", "b3.png", "alias.png"})
        expectUpright(name);
    // The size is that of the upright picture; 32 x 16 here would mean the stored, turned extent
    // had leaked out.
    EXPECT_EQ(cache->getSpriteFrameByName("b.png")->getOriginalSize(), Size(16, 32));
    EXPECT_TRUE(cache->getSpriteFrameByName("b3.png")->isRotated());
}

TEST_F(SpriteSheet, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        writeText("t.plist", plistWith(kFormat2, 2, "sheet.png")));
    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(s, nullptr);
    // Layout sees the untrimmed canvas, 48 x 40, and not the 32 x 32 that is actually drawn.
    EXPECT_EQ(s->getContentSize(), Size(48, 40));
    // With the anchor at the lower left, the canvas starts exactly at (10, 10), so the sample
    // points below are canvas coordinates plus 10.
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    target.drawNode(s);
    // Centred would put the picture at x 8..40, y 4..36; the offset moves it to x 12..44, y 6..38.
    EXPECT_TRUE(near(at(10 + 12.5f, 10 + 37.5f), kRed));
    // Half a unit inside the picture's lower right corner at (44, 6).
    EXPECT_TRUE(near(at(10 + 43.5f, 10 + 6.5f), kWhite));
    // Half a unit outside the left edge at 12 and then the top edge at 38: both points lie within
    // the 48 x 40 canvas but must stay empty. A centred picture would cover the first.
    EXPECT_TRUE(near(at(10 + 11.5f, 10 + 20), kBlack));
    EXPECT_TRUE(near(at(10 + 30, 10 + 38.5f), kBlack));
}

TEST_F(SpriteSheet, BrokenSheetsAddNothingAndSayWhy) {
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("no/such/sheet.plist");
    EXPECT_TRUE(h.logged("no/such/sheet.plist"));
    // Two more ways to fail: text that can't be parsed, and a sound list whose texture doesn't
    // exist. The second must not leave frames behind without a picture.
    cache->addSpriteFramesWithFile(writeText("bad.plist", "this is not a property list"));
    cache->addSpriteFramesWithFile(writeText("notex.plist", plistWith(kFormat2, 2, "missing.png")));
    // Checked once after the three failed loads, so it must come before the good sheet is added
    // below.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    // A frame reaching outside its texture keeps the part inside, and says so.
    cache->addSpriteFramesWithFile(writeText("s.plist", plistWith(kFormat2, 2, "sheet.png")));
    ASSERT_NE(cache->getSpriteFrameByName("outside.png"), nullptr);
    // The frame asks for x 60 to 92 and the sheet ends at 64, so 4 of its 32 columns remain; the
    // height fits and is kept.
    EXPECT_EQ(cache->getSpriteFrameByName("outside.png")->getRect(), Rect(60, 0, 4, 32));
    EXPECT_NE(cache->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_TRUE(
        h.logged("SpriteFrameCache: frame 'outside.png' reaches outside its 64x32 sheet; only the part "
                 "inside is used"));
    // An unknown frame name gives null, not an empty sprite, so callers have to test the result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

TEST_F(SpriteSheet, AnimateShowsEachFrameForItsDelayAndEndsOnTheLast) {
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(writeText("anim.plist", plistWith(kFormat2, 2, "sheet.png")));
    // The order here is the order of showing, and the checks below compare against these same
    // frame objects by pointer.
    RefVector<SpriteFrame> frames;
    for (const char* n : {"a.png", "b.png", "trimmed.png"})
        frames.pushBack(cache->getSpriteFrameByName(n));
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f); // 6 frames each
    animation->retain(); // kept across frames, as the spike keeps its action
    Scene* scene = h.run(Scene::create());
    Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    s->runAction(Animate::create(animation));
    // Plain pointers are enough because they are only compared; the vector above keeps the frames
    // alive meanwhile.
    std::vector<SpriteFrame*> shown;
    for (int i = 0; i < 20; ++i) {
        h.step();
        shown.push_back(s->getSpriteFrame());
    }
    // After i + 1 steps the time is (i + 1) / 60 s. Indices 5 and 11 are left out of the loops on
    // purpose: they fall on the changes at 0.1 s and 0.2 s, where rounding may show either
    // neighbour.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shown[i], frames[0]) << i;
    for (int i = 6; i < 11; ++i)
        EXPECT_EQ(shown[i], frames[1]) << i;
    for (int i = 12; i < 20; ++i)
        EXPECT_EQ(shown[i], frames[2]) << i;
    // The three frames take 18 steps and 20 were run, so the action has ended and removed itself,
    // while the sprite keeps the last frame.
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);

    // Repeated forever with a pause, as the spike's blink runs.
    animation->setRestoreOriginalFrame(true);
    // The starting frame must differ from the animation's last one, frames[2]; otherwise restoring
    // and simply holding would look the same.
    s->setSpriteFrame(frames[1]);
    s->runAction(Sequence::create(Animate::create(animation), DelayTime::create(0.5f)));
    // 18 steps are 3 x 0.1 s, the whole animation; the original frame has to be back by then,
    // while the half-second pause is still running.
    h.step(18);
    EXPECT_EQ(s->getSpriteFrame(), frames[1]);
    // Pairs with the retain above, once no later step in the test needs the animation.
    animation->release();
}

TEST_F(SpriteSheet, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30 x 30 picture: a 10-unit red frame around a green middle.
    SDL_Surface* pic = solidSurface(30, 30, kRed);
    // The middle third both ways, which leaves 10 units of red on each side.
    SDL_Rect mid{10, 10, 10, 10};
    SDL_FillRect(pic, &mid, SDL_MapRGBA(pic->format, 0, 255, 0, 255));
    std::string file = writePng(pic, "frame9.png");
    // The natural size first, then one wide and one tall box, so stretching is tried mostly along
    // each axis in turn.
    for (Size size : {Size(30, 30), Size(120, 50), Size(60, 160)}) {
        Scale9Sprite* s = Scale9Sprite::create(file);
        ASSERT_NE(s, nullptr);
        // No insets were passed, so these are the defaults: the middle third of the 30 x 30
        // picture.
        EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10));
        s->setContentSize(size);
        s->setAnchorPoint({0, 0});
        s->setPosition(10, 10);
        target.drawNode(s);
        const float w = size.width, hgt = size.height;
        // The border stays 10 units wide on every side, the middle fills the rest.
        for (Vec2 p :
             {Vec2(5, 5), Vec2(w - 5, hgt - 5), Vec2(w / 2, 5), Vec2(5, hgt / 2), Vec2(w - 5, hgt / 2)})
            EXPECT_TRUE(near(at(10 + p.x, 10 + p.y), kRed)) << w << "x" << hgt << " at " << p.x << "," << p.y;
        // Just inside the border the middle must already show. Scaling the whole picture to 120 x
        // 50 would widen the side borders to 40 units and make (11, 11) red.
        for (Vec2 p : {Vec2(11, 11), Vec2(w - 11, hgt - 11), Vec2(w / 2, hgt / 2)})
            EXPECT_TRUE(near(at(10 + p.x, 10 + p.y), kGreen))
                << w << "x" << hgt << " at " << p.x << "," << p.y;
        // One unit past the right and top edges nothing may be drawn, so the pieces add up to
        // exactly the requested size.
        EXPECT_TRUE(near(at(10 + w + 1, 10 + hgt / 2), kBlack));
        EXPECT_TRUE(near(at(10 + w / 2, 10 + hgt + 1), kBlack));
    }
    // Smaller than the two caps: the caps share the space, nothing of the middle shows.
    Scale9Sprite* tiny = Scale9Sprite::create(file);
    // The caps want 10 + 10 units and get 10 along each axis. The box then covers 95 to 105 around
    // (100, 100): red at the very centre, and black at 106, where unshrunk caps would spill over.
    tiny->setContentSize({10, 10});
    tiny->setPosition(100, 100);
    target.drawNode(tiny);
    EXPECT_TRUE(near(at(100, 100), kRed));
    EXPECT_TRUE(near(at(106, 100), kBlack));
}

TEST_F(SpriteSheet, NineSliceShowsNoSeamBetweenItsPiecesAtAnyPlaceOrScale) {
    // An opaque white picture over black: a pixel column or row that two neighbouring pieces
    // both leave out shows as a dark line through the box.
    const std::string file = writePng(solidSurface(24, 24, kWhite), "white9.png");
    // Scales of 1, about 1.18, about 1.33 and 2 pixels a unit, with fractional positions and
    // mostly fractional sizes, so that the joins between pieces fall at varied places within a
    // pixel.
    const struct {
        const char* what;
        Size design; // stretched over 1136 x 640 pixels
        Vec2 at;     // the box's lower left corner
        Size size;
    } cases[] = {
        {"one unit a pixel", {1136, 640}, {100.5f, 200.5f}, {200, 30}},
        {"the default window", {960, 540.85f}, {650.3f, 510.2f}, {200, 30}},
        {"a narrower design", {853, 480}, {33.7f, 61.45f}, {311.3f, 47.9f}},
        {"twice the pixels", {568, 320}, {10.25f, 20.75f}, {90.1f, 15.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A target of its own in each case, since the pixel size and the design size decide where
        // the joins land.
        SoftwareRenderTarget big(1136, 640);
        ASSERT_TRUE(big.isValid());
        big.setDesignSize(c.design);
        Scale9Sprite* box = Scale9Sprite::create(file);
        ASSERT_NE(box, nullptr);
        box->setAnchorPoint({0, 0});
        box->setContentSize(c.size);
        box->setPosition(c.at);
        big.drawNode(box);
        // Turns design units into pixels, and y must also be flipped because pixel rows count from
        // the top. In the first case the box spans x 100.5 to 300.5 and rows 409.5 to 439.5;
        // rounding inwards and dropping one more pixel leaves columns 102 to 299 and rows 411 to
        // 438.
        const float sx = 1136 / c.design.width, sy = 640 / c.design.height;
        // Every pixel a whole pixel inside the box's edges.
        const int left = int(std::ceil(c.at.x * sx)) + 1, right = int((c.at.x + c.size.width) * sx) - 1;
        const int top = int(std::ceil(640 - (c.at.y + c.size.height) * sy)) + 1,
                  bottom = int(640 - c.at.y * sy) - 1;
        // The first dark pixel ends the test; a seam runs the length of the box, and reporting
        // each of its pixels would bury the position that matters.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                ASSERT_TRUE(near(big.pixelAt(x, y), kWhite)) << "a seam at pixel " << x << ", " << y;
    }
}

TEST_F(SpriteSheet, NineSliceOfATurnedFrameIsUpright) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        writeText("n.plist", plistWith(kFormat2, 2, "sheet.png")));
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("b.png");
    ASSERT_NE(s, nullptr);
    // Before resizing, the box has the frame's upright size, not its 32 x 16 extent on the sheet.
    EXPECT_EQ(s->getContentSize(), Size(16, 32));
    s->setContentSize({32, 64}); // twice the size: the quadrants still sit where they were
    s->setPosition(100, 100);
    target.drawNode(s);
    // The quarter points of a 32 x 64 box centred at (100, 100): 8 units sideways and 16 up or
    // down.
    EXPECT_TRUE(near(at(92, 116), kRed));
    EXPECT_TRUE(near(at(108, 116), kGreen));
    EXPECT_TRUE(near(at(92, 84), kBlue));
    EXPECT_TRUE(near(at(108, 84), kWhite));
}

TEST_F(SpriteSheet, BatchHoldsSpritesOfItsTextureInOneDraw) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        writeText("b.plist", plistWith(kFormat2, 2, "sheet.png")));
    // The path must lead to the same texture as the one the property list names, since the batch
    // compares each child's texture with its own.
    SpriteBatchNode* batch =
        SpriteBatchNode::create(std::string(std::getenv("KORVO_DATA_DIR")) + "/sheet.png", 29);
    ASSERT_NE(batch, nullptr);
    // Turned and upright frames alternate, so a turned frame must not break the batch. Positions
    // are 35 units apart and the widest sprite is 32, so none overlap.
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "a.png" : "b.png");
        s->setPosition(20 + 35 * float(i), 100);
        batch->addChild(s);
    }
    target.drawNode(batch);
    EXPECT_EQ(target.getRenderer().getDrawCallCount(), 1);
    // The log has to be clean of this message before the next line adds a stray sprite; only then
    // does finding it afterwards prove that the stray one caused it.
    EXPECT_FALSE(h.logged("another texture"));
    batch->addChild(Sprite::createWithTexture(solidTexture(4, 4, kRed)));
    EXPECT_TRUE(h.logged("another texture"));
    EXPECT_EQ(SpriteBatchNode::create("missing-sheet.png"), nullptr);
}

} // namespace

namespace {

// Builds a frame's dictionary in place for the tables below. The elements of an initializer list
// are const, so the values are copied out of it, not moved.
ValueMap frameDict(std::initializer_list<std::pair<const char*, Value>> entries) {
    ValueMap m;
    for (const auto& [k, v] : entries)
        m.insert(k, v);
    return m;
}

} // namespace

// How one frame of a sheet is read, on a 64 x 32 sheet, whatever the exporter's habits.
TEST_F(SpriteSheet, FramesAreReadWhateverKeyNamesAndFieldsTheExporterWrote) {
    // Reading a frame needs only the sheet's size, so these cases load no picture and leave the
    // frame cache alone.
    const Size sheet(64, 32);
    // Colour rectangle only: its centre is (18, 7) from the top left of a 40 x 20 canvas centred
    // at (20, 10), so the offset is 2 left and 3 up. Cut upright: 56 + 16 passes 64, the left 8
    // columns stay, and their centre lies 4 left of the whole frame's. Cut while turned: a 10 x 8
    // frame covers 8 x 10 on the sheet, so losing 4 sheet columns shortens its upright height to
    // 4.
    const struct {
        const char* what;
        int format;
        ValueMap frame;
        std::optional<Rect> rect; // null: refused
        Vec2 offset;
        Size source;
        bool rotated;
    } cases[] = {
        {"format 3 written with format-2 names", 3,
         frameDict({{"frame", Value("{{2,4},{10,12}}")},
                    {"offset", Value("{1,-1}")},
                    {"rotated", Value(true)},
                    {"sourceSize", Value("{14,16}")}}),
         Rect(2, 4, 10, 12), Vec2(1, -1), Size(14, 16), true},
        {"format 3's own names", 3,
         frameDict({{"textureRect", Value("{{2,4},{10,12}}")},
                    {"spriteSize", Value("{10,12}")},
                    {"spriteOffset", Value("{0,2}")},
                    {"spriteSourceSize", Value("{10,16}")},
                    {"textureRotated", Value(false)}}),
         Rect(2, 4, 10, 12), Vec2(0, 2), Size(10, 16), false},
        {"trimmed, with only the colour rectangle", 2,
         frameDict({{"frame", Value("{{0,0},{20,10}}")},
                    {"sourceColorRect", Value("{{8,2},{20,10}}")},
                    {"sourceSize", Value("{40,20}")}}),
         Rect(0, 0, 20, 10), Vec2(-2, 3), Size(40, 20), false},
        {"partly outside, upright: the part inside, in its place", 2,
         frameDict({{"frame", Value("{{56,0},{16,8}}")},
                    {"offset", Value("{0,0}")},
                    {"sourceSize", Value("{16,8}")}}),
         Rect(56, 0, 8, 8), Vec2(-4, 0), Size(16, 8), false},
        {"partly outside, turned", 2,
         frameDict({{"frame", Value("{{60,0},{10,8}}")}, {"rotated", Value(true)}}), Rect(60, 0, 10, 4),
         Vec2(), Size(10, 4), true},
        {"wholly outside", 2, frameDict({{"frame", Value("{{70,0},{8,8}}")}}), std::nullopt, Vec2(), Size(),
         false},
        {"no area", 2, frameDict({{"frame", Value("{{0,0},{0,8}}")}}), std::nullopt, Vec2(), Size(), false},
        {"format 0", 0,
         frameDict({{"x", Value(1)},
                    {"y", Value(2)},
                    {"width", Value(3)},
                    {"height", Value(4)},
                    {"offsetX", Value(1)},
                    {"offsetY", Value(0)},
                    {"originalWidth", Value(5)},
                    {"originalHeight", Value(4)}}),
         Rect(1, 2, 3, 4), Vec2(1, 0), Size(5, 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SheetFrame> f = readSheetFrame("f.png", c.frame, c.format, sheet);
        // Both sides must agree on whether the frame is refused, which is what makes reading f and
        // c.rect below valid.
        ASSERT_EQ(f.has_value(), c.rect.has_value());
        if (!f) continue;
        EXPECT_EQ(f->rect, *c.rect);
        EXPECT_EQ(f->offset, c.offset);
        EXPECT_EQ(f->source, c.source);
        EXPECT_EQ(f->rotated, c.rotated);
    }
}

TEST_F(SpriteSheet, OutlinesAndAliasesAreRead) {
    // Vertices are written as x y pairs, so eight numbers make four corners, and the triangle list
    // names them by index, three to a triangle.
    ValueMap f = frameDict({{"textureRect", Value("{{0,0},{32,32}}")},
                            {"aliases", Value(ValueVector{Value("other.png"), Value("third.png")})},
                            {"vertices", Value("0 0 32 0 32 32 0 32")},
                            {"verticesUV", Value("0 0 32 0 32 32 0 32")},
                            {"triangles", Value("0 1 2 0 2 3")}});
    std::optional<SheetFrame> read = readSheetFrame("p.png", f, 3, Size(64, 32));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->aliases, (std::vector<std::string>{"other.png", "third.png"}));
    EXPECT_EQ(read->polygon.vertices.size(), 4u);
    // The third pair comes back as 32, 32: texture coordinates stay in sheet pixels here and are
    // not divided by the sheet's size.
    EXPECT_EQ(read->polygon.verticesUV[2], Vec2(32, 32));
    EXPECT_EQ(read->polygon.triangles, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));

    // Indices past the vertices, past 32 bits (2^32 would wrap to vertex 0), or not numbers.
    for (const char* broken : {"0 1 7", "0 1 4294967296", "0 1 1e30", "0 1 inf", "0 1 nan", "0 1 -2"}) {
        SCOPED_TRACE(broken);
        // Replaces the previous list under the same key, so each round differs from the good frame
        // in its triangles alone.
        f.insert("triangles", Value(broken));
        read = readSheetFrame("p.png", f, 3, Size(64, 32));
        ASSERT_TRUE(read) << "a broken outline leaves the rectangle";
        EXPECT_TRUE(read->polygon.empty());
    }
    EXPECT_TRUE(h.logged("SpriteFrameCache: frame 'p.png' has a broken outline; its rectangle is used"));

    ValueMap dict;
    // The frame still carries the last broken triangle list, which doesn't matter: its aliases and
    // rectangle are what the cache is asked about. The metadata names no texture because one is
    // passed in directly.
    dict.insert("frames", Value(frameDict({{"p.png", Value(f)}})));
    dict.insert("metadata", Value(frameDict({{"format", Value(3)}})));
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(dict, TextureCache::getInstance()->addImage(writeSheetPng("p.png")));
    // Compares pointers: an alias leads to the very same frame object, not to an equal copy.
    EXPECT_EQ(cache->getSpriteFrameByName("third.png"), cache->getSpriteFrameByName("p.png"));
    EXPECT_EQ(cache->getAliasesOf("p.png"), (std::vector<std::string>{"other.png", "third.png"}));
}
