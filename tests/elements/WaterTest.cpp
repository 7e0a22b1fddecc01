// Rising water in a real level: where it starts, how fast it rises, the scrolling strip,
// what it takes to drown, the hooks that hold and restart it, and its sound.
#include "support/KindTestEnv.h"

#include "elements/InfinityWaterNode.h"
#include "elements/WaterElementNode.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "play/BlockNode.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using playtest::Rec;

namespace {

const char* const kWaterSound = "res/sounds/new/water_loop.mp3";

class WaterTest : public playtest::KindTest {
  protected:
    // Replaces the configuration with a "water" section (none when `speedUp` is negative).
    void writeWaterConfig(float speedUp) {
        playtest::writeConfigValue(dir, "water", "speedUp",
                                   speedUp >= 0 ? std::optional<float>(speedUp) : std::nullopt);
    }
    // A level holding `recs` and a hero standing still on the floor at x = 500.
    void startWithStillHero(std::vector<Rec> recs = {}) {
        recs.push_back({"hero", 500, 0, 600, 0});
        writeLevel(recs);
        start();
        ASSERT_TRUE(settle());
        hero()->setHeroSpeed(0);
    }
    WaterElementNode* addWater(Vec2 p1, Vec2 p2 = {0, 0}) { return add<WaterElementNode>(p1, p2); }
    static std::vector<Sprite*> waves(InfinityWaterNode* strip) {
        std::vector<Sprite*> out;
        for (Node* c : strip->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c)) out.push_back(s);
        return out;
    }
};

TEST_F(WaterTest, SpansTheBlockFromTheFirstPointsHeight) {
    startWithStillHero();
    WaterElementNode* water = addWater({300, -300}, {700, 900});
    EXPECT_EQ(water->getName(), "water");
    EXPECT_EQ(water->getTag(), 57);
    EXPECT_EQ(water->getPosition(), Vec2(0, -300)) << "x and the second point are ignored";
    EXPECT_EQ(water->getP2() - water->getP1(), Vec2(960, 0));
    InfinityWaterNode* strip = water->getWaterNode();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getParent(), water);
    EXPECT_EQ(strip->getPosition(), Vec2::ZERO);

    expectUnsensedBox(strip, Size(960, 200), Vec2(480, -50));
    PhysicsBody* body = strip->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    // The drowning band: the whole width, 150 below to 50 above the strip's origin (the
    // physics world works in the play layer's frame, where the block sits at the origin).
    auto corners = body->getFirstShape()->getPoints();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Vec2 p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 0, 0.01f);
    EXPECT_NEAR(maxX, 960, 0.01f);
    EXPECT_NEAR(maxY - minY, 200, 0.01f);
    EXPECT_NEAR(minY, -300 - 150, 0.01f);

    // Calling it again rebuilds rather than stacks.
    water->initWithPoints({0, 100}, {0, 0});
    EXPECT_EQ(water->getChildrenCount(), 1u);
    EXPECT_EQ(water->getPositionY(), 100);
}

TEST_F(WaterTest, RisesTwentyUnitsPerStepAtTheConfiguredSpeed) {
    struct Case {
        float speedUp;
        int framesPerStep; // 0.5 / speedUp seconds
    };
    for (Case c : {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.speedUp);
        writeWaterConfig(c.speedUp);
        startWithStillHero();
        WaterElementNode* water = addWater({0, -600});
        EXPECT_EQ(water->getSpeedUp(), c.speedUp);
        InfinityWaterNode* strip = water->getWaterNode();
        h.step(c.framesPerStep);
        EXPECT_NEAR(strip->getPositionY(), 20, 0.01f);
        h.step(3 * c.framesPerStep);
        EXPECT_NEAR(strip->getPositionY(), 80, 0.01f);
        EXPECT_EQ(water->getPositionY(), -600) << "the element stays; its strip rises";
    }
}

TEST_F(WaterTest, MissingOrBadRiseSpeedFallsBackToTheShippedOne) {
    for (float speedUp : {-1.f, 0.f}) {
        writeWaterConfig(speedUp);
        h.clearLog();
        auto* water = createWithInit<WaterElementNode>();
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->getSpeedUp(), 1.0f);
        EXPECT_TRUE(h.logged("water/speedUp")) << speedUp;
    }
}

TEST_F(WaterTest, StripScrollsByFramesAndStaysCoveringTheWidth) {
    startWithStillHero();
    InfinityWaterNode* strip = addWater({0, -600})->getWaterNode();
    std::vector<Sprite*> start = waves(strip);
    ASSERT_FALSE(start.empty());
    const float tile = start.front()->getContentSize().width;
    ASSERT_GT(tile, 0);
    EXPECT_EQ(strip->getSpeed(), 5.5f);
    EXPECT_EQ(start.front()->getPositionX(), 0);
    EXPECT_GT(strip->getNextWaveX(), InfinityWaterNode::kStripEnd);
    EXPECT_LE(strip->getNextWaveX(), InfinityWaterNode::kStripEnd + tile);
    // Each tile: a wave body with its crest; one body of deep water lies below them all.
    Sprite* first = start.front();
    EXPECT_EQ(first->getColor(), Color3B(0, 38, 59));
    EXPECT_EQ(first->getOpacity(), 150);
    ASSERT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(first->getChildren().at(0)->getColor(), Color3B(99, 255, 192));
    EXPECT_EQ(first->getChildren().at(0)->getOpacity(), 255);
    auto* deep = dynamic_cast<LayerColor*>(strip->getDeepWater());
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(std::count_if(strip->getChildren().begin(), strip->getChildren().end(),
                            [](Node* c) { return dynamic_cast<LayerColor*>(c) != nullptr; }),
              1);
    EXPECT_EQ(deep->getPositionY(), -InfinityWaterNode::kDeepHeight);
    EXPECT_EQ(deep->getContentSize().height, InfinityWaterNode::kDeepHeight);
    const Vec2 deepAt = deep->getPosition();

    // A frame is 5.5 units whatever time it claims to be.
    const float x0 = first->getPositionX();
    strip->update(0.5f);
    EXPECT_EQ(first->getPositionX(), x0 - 5.5f);

    std::size_t count = strip->getChildrenCount();
    for (int f = 0; f < 400; ++f) {
        h.step(1);
        const std::size_t now = strip->getChildrenCount();
        EXPECT_LE(now, count + 1) << "at most one tile added per frame";
        EXPECT_GE(now + 1, count) << "at most one child removed per frame";
        count = now;
        float left = 1e9f, right = -1e9f;
        for (Sprite* s : waves(strip)) {
            left = std::min(left, s->getPositionX());
            right = std::max(right, s->getPositionX() + tile);
        }
        ASSERT_LE(left, 0) << "frame " << f;
        ASSERT_GE(right, 960) << "frame " << f;
        ASSERT_GT(left, -2 * tile) << "tiles that left the screen go";
        ASSERT_LE(deep->getPositionX(), left) << "frame " << f;
        ASSERT_GE(deep->getPositionX() + deep->getContentSize().width, right) << "frame " << f;
    }
    EXPECT_EQ(deep->getPosition(), deepAt) << "the deep water does not scroll: it looks the same everywhere";
}

TEST_F(WaterTest, SeeThroughWaterShowsNoSeamWhateverTheScaleAndPosition) {
    // A white field behind the strip: any pixel a piece leaves out shows as a light line.
    struct Case {
        const char* what;
        Size design; // stretched over 1136 x 640 pixels
        float x, y;  // the strip's place
        int frames;  // of scrolling first
    };
    const Case cases[] = {
        {"the default window", {960, 540.85f}, 0, 200.3f, 0},
        {"scrolled, at half units", {960, 540.85f}, 0, 200.5f, 7},
        {"a narrower design", {853, 480}, 0.25f, 150.7f, 13},
        {"the first tile half off the screen", {960, 540.85f}, 0, 180.2f, 9},
    };
    startWithStillHero();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfinityWaterNode* strip = InfinityWaterNode::create();
        ASSERT_NE(strip, nullptr);
        for (int f = 0; f < c.frames; ++f)
            strip->update(1.0f / 60);
        strip->setPosition(Vec2(c.x, c.y));
        SoftwareRenderTarget target(1136, 640);
        ASSERT_TRUE(target.isValid());
        target.setDesignSize(c.design);
        target.setClearColor(Color4B(255, 255, 255, 255));
        target.drawNode(strip);
        const float sy = 640 / c.design.height;
        const int surfaceRow = int(std::lround(640 - c.y * sy));
        // Rows through the wave bodies (below the crests), the surface line and the deep water.
        for (int row : {surfaceRow - 3, surfaceRow, surfaceRow + 1, surfaceRow + 40}) {
            const Color4B base = target.pixelAt(568, row);
            ASSERT_LT(base.r, 200) << "row " << row << " is under water";
            for (int x = 0; x < 1136; ++x) {
                const Color4B p = target.pixelAt(x, row);
                ASSERT_LT(p.r, base.r + 40) << "a light seam at column " << x << ", row " << row;
                ASSERT_GT(p.r + 30, base.r)
                    << "pieces drawn over each other at column " << x << ", row " << row;
            }
        }
        // Between the wave bodies and the deep water: no light row anywhere.
        for (int x = 0; x < 1136; x += 7)
            for (int row = surfaceRow - 4; row <= surfaceRow + 4; ++row)
                ASSERT_LT(target.pixelAt(x, row).r, 200) << "column " << x << ", row " << row;
    }
}

TEST_F(WaterTest, WaterDrownsTheHeroWhenItsBandReachesTheMainBox) {
    audio.clear();
    startWithStillHero();
    const float heroBottom = hero()->getPositionY();
    WaterElementNode* water = addWater({0, -300});
    InfinityWaterNode* strip = water->getWaterNode();
    // The band's top reaches the hero's bottom once the strip has risen 250 - that is 6.25 s at 40 units/s.
    const int expectedFrame = int((250 + heroBottom) / 40 * 60);
    int frames = 0;
    while (!hero()->getIsDead() && frames < expectedFrame + 40) {
        h.step(1);
        ++frames;
    }
    ASSERT_TRUE(hero()->getIsDead());
    EXPECT_NEAR(frames, expectedFrame, 31) << "one rise step of 20 units is half a second";
    EXPECT_GE(-300 + strip->getPositionY() + 50, heroBottom);
    EXPECT_EQ(hero()->getDeathKind(), kDeathWater);
    EXPECT_EQ(audio.started(playtest::kDeadWaterSound), 1);
    const float risen = strip->getPositionY();
    h.step(60);
    EXPECT_NEAR(strip->getPositionY(), risen + 40, 0.01f) << "the water goes on rising";
    EXPECT_EQ(audio.started(playtest::kDeadWaterSound), 1) << "drowned once";
}

TEST_F(WaterTest, OnlyTheMainBoxDrownsNotTheGroundSensor) {
    startWithStillHero({{"rect", 400, 60, 700, 100}});
    hero()->setPosition(Vec2(500, 101));
    ASSERT_TRUE(
        h.stepUntil([this] { return hero()->getPositionY() < 100.5f && hero()->getGroundCount() > 0; }, 60));
    const float heroBottom = hero()->getPositionY();
    // The band's top 4 units below the hero's bottom: only the ground sensor (which reaches
    // 7 below it) overlaps the water.
    WaterElementNode* water = addWater({0, heroBottom - 54});
    water->stop();
    h.step(30);
    EXPECT_FALSE(hero()->getIsDead());
    water->getWaterNode()->setPositionY(10); // now over the hero's bottom
    h.step(2);
    EXPECT_TRUE(hero()->getIsDead());
    EXPECT_EQ(hero()->getDeathKind(), kDeathWater);
}

TEST_F(WaterTest, StopHoldsRunRestartsAndResetGoesBackToTheStart) {
    startWithStillHero();
    WaterElementNode* water = addWater({0, -800});
    InfinityWaterNode* strip = water->getWaterNode();
    h.step(60);
    EXPECT_NEAR(strip->getPositionY(), 40, 0.01f);
    water->stop();
    h.step(60);
    EXPECT_NEAR(strip->getPositionY(), 40, 0.01f);
    const float scrolled = waves(strip).front()->getPositionX();
    h.step(1);
    EXPECT_NE(waves(strip).front()->getPositionX(), scrolled) << "a held water still scrolls";
    water->run();
    water->run(); // twice must not rise twice as fast
    h.step(30);
    EXPECT_NEAR(strip->getPositionY(), 60, 0.01f);
    water->reset();
    EXPECT_EQ(strip->getPosition(), Vec2::ZERO);
    h.step(30);
    EXPECT_NEAR(strip->getPositionY(), 20, 0.01f) << "reset keeps it rising from the start";
}

TEST_F(WaterTest, LoopGetsLouderAsTheSurfaceNearsTheHero) {
    startWithStillHero();
    audio.clear();
    WaterElementNode* water = addWater({0, -300});
    auto starts = audio.rec->callsOf(playtest::RecordedAudio::Op::StartEffect);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].file, kWaterSound);
    EXPECT_TRUE(starts[0].loop);
    struct Probe {
        int frames;    // stepped before reading the volume
        float surface; // where the strip's origin is in the block
    };
    // Heard by distance to the surface where it is in the level: at -300 the hero 300 above
    // hears half the loudest volume, not the loudest one.
    // (The band's top stays below the hero throughout.)
    for (Probe p : {Probe{2, -300}, Probe{150, -200}, Probe{120, -120}}) {
        audio.clear();
        h.step(p.frames);
        auto volumes = audio.rec->callsOf(playtest::RecordedAudio::Op::SetVolume);
        ASSERT_FALSE(volumes.empty());
        EXPECT_EQ(volumes.back().voice, starts[0].voice);
        EXPECT_NEAR(water->getWaterNode()->getSurfaceY(), p.surface, 20.5f);
        EXPECT_NEAR(
            volumes.back().volume,
            BaseElementNode::volumeForDistance(hero()->getPositionY(), water->getWaterNode()->getSurfaceY()),
            0.005f);
    }
    EXPECT_FALSE(hero()->getIsDead());
    audio.clear();
    water->removeFromParent();
    h.step(1);
    auto stops = audio.rec->callsOf(playtest::RecordedAudio::Op::StopVoice);
    ASSERT_EQ(stops.size(), 1u) << "the loop ends with the water";
    EXPECT_EQ(stops[0].voice, starts[0].voice);
}

TEST_F(WaterTest, MissingWavePictureGivesPlainWaterNotAHang) {
    h.run(Scene::createWithPhysics());
    auto* fu = FileUtils::getInstance();
    const std::string root = fu->getResourceRoot();
    const std::vector<std::string> paths = fu->getSearchPaths();
    TextureCache::getInstance()->removeAllTextures();
    fu->setResourceRoot(dir + "data");
    fu->setSearchPaths({""});
    h.clearLog();
    InfinityWaterNode* strip = InfinityWaterNode::create();
    fu->setResourceRoot(root);
    fu->setSearchPaths(paths);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(h.logged("wave picture missing"));
    EXPECT_TRUE(waves(strip).empty());
    EXPECT_GT(strip->getNextWaveX(), InfinityWaterNode::kStripEnd);
    EXPECT_GT(strip->getChildrenCount(), 0u) << "the deep water is still there";
    EXPECT_NE(strip->getPhysicsBody(), nullptr) << "and still drowns";
}

} // namespace
