// The escalator: a belt that carries a standing hero sideways, its endless clipped row of
// belt tiles, and its looping belt sound that fades with the hero's distance.
#include "support/KindTestHelpers.h"
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "elements/EscalatorElementNode.h"
#include "elements/MoveEscalatorNode.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "play/BlockNode.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace engine;
using playtest::Rec;

namespace {

// Builds escalators and bare belts inside a play test and compares their geometry, carrying,
// drawing and sound with fixed numbers. Tests that depend on the configured speed write it before
// building anything, then start a level, add an escalator to the block and advance frames.
// Carrying is checked both by real landings and by calling the contact handlers directly with the
// hero parked elsewhere. The hero's added speed is where the effect shows, and the fixture's
// recorder is where the belt sound is read back.
constexpr const char* kBeltSound = "res/sounds/new2/transfer_loop.wav";

class EscalatorTest : public playtest::PlayTest {
  protected:
    // Must run before the escalator is built. An empty optional stands for a configuration without
    // the value, for which the tests expect a speed of 0.
    void writeSpeed(std::optional<float> speedMove) {
        playtest::writeConfigValue(dir, "escalator", "speedMove", speedMove);
    }
    // The level around a hero dropped from (heroX, heroY), moving right.
    void startWithHero(int heroX, int heroY) {
        writeLevel({{"hero", heroX, heroY, heroX + 100, heroY}});
        start();
        // Fatal assertions return from the enclosing function without a value, so a helper that
        // uses one has to be void.
        ASSERT_NE(hero(), nullptr);
    }
    // Built the way the block factory builds the two level names.
    EscalatorElementNode* addEscalator(bool left, Vec2 p1, Vec2 p2) {
        // The element gets its shape from the two points before it joins the block, and runs only
        // once it is a child there. The block then holds it, so callers use the returned pointer
        // without retaining it.
        EscalatorElementNode* e = EscalatorElementNode::create(left);
        e->setNeedFlip(false);
        e->initWithPoints(p1, p2);
        playLayer()->getBlock()->addChild(e, 10);
        e->run();
        return e;
    }
    float heroVelocityX() { return heroVelocity().x; }

    playtest::RecordedAudio audio;
};

TEST_F(EscalatorTest, BothFormsAreSensedSolidBlocksWithABeltInsideTheFrame) {
    writeSpeed(2);
    struct Case {
        bool left;
        const char* name;
        int tag;
        // The sign carries the direction: a configured 2 becomes -2 on the left form and stays 2
        // on the right one.
        float beltSpeed;
        const char* tile;
    };
    const Case cases[] = {{true, "escalatorLeft", 49, -2, MoveEscalatorNode::kLeftTile},
                          {false, "escalatorRight", 50, 2, MoveEscalatorNode::kRightTile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EscalatorElementNode* e = EscalatorElementNode::create(c.left);
        ASSERT_NE(e, nullptr);
        // This element is never given a parent, so the test holds its own reference until the
        // release at the end of the pass.
        e->retain();
        // Points in either order give the same block, whole numbers only.
        e->initWithPoints(Vec2(300.6f, 140), Vec2(100, 100));
        EXPECT_EQ(e->getName(), c.name);
        EXPECT_EQ(e->getTag(), c.tag);
        EXPECT_EQ(e->getIsLeft(), c.left);
        EXPECT_FALSE(e->getIsHeroOn());
        EXPECT_EQ(e->getPosition(), Vec2(100, 100));
        EXPECT_EQ(e->getContentSize(), Size(200, 40));
        EXPECT_EQ(e->getP2() - e->getP1(), Vec2(200, 40));

        PhysicsBody* body = e->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getTag(), kElementBodyTag);
        EXPECT_EQ(body->getCategoryBitmask(), -1) << "sensed: the hero's sensors count it as ground";
        EXPECT_EQ(body->getContactTestBitmask(), -1);

        // Frame, fill, then the belt drawn over them.
        const auto& kids = e->getChildren();
        ASSERT_EQ(kids.size(), 3u);
        EXPECT_EQ(kids.at(0), e->getOutSprite());
        EXPECT_EQ(kids.at(1), e->getInSprite());
        EXPECT_EQ(kids.at(2), e->getMoveNode());
        ASSERT_NE(e->getOutSprite(), nullptr);
        EXPECT_TRUE(playtest::endsWith(playtest::pictureFile(e->getOutSprite()), "block_out.png"));
        // Scaling leaves the content size alone, so the drawn width is the product of the two.
        EXPECT_FLOAT_EQ(e->getOutSprite()->getContentSize().width * e->getOutSprite()->getScaleX(), 200);
        // The frame shows 3 units on each side: a 200 by 40 block leaves 200 - 6 = 194 by 40 - 6 =
        // 34 for both the fill and the belt.
        EXPECT_EQ(e->getInSprite()->getPosition(), Vec2(3, 3));
        EXPECT_FLOAT_EQ(e->getInSprite()->getContentSize().height * e->getInSprite()->getScaleY(), 34);

        MoveEscalatorNode* belt = e->getMoveNode();
        EXPECT_EQ(belt->getPosition(), Vec2(3, 3));
        EXPECT_EQ(belt->getContentSize(), Size(194, 34));
        EXPECT_FLOAT_EQ(belt->getSpeed(), c.beltSpeed);
        ASSERT_GT(belt->getChildrenCount(), 0u);
        // The first row covers the belt from its left edge, tiles hanging from the top.
        float right = 0;
        for (Node* t : belt->getChildren()) {
            EXPECT_TRUE(playtest::endsWith(playtest::pictureFile(t), c.tile));
            EXPECT_EQ(t->getAnchorPoint(), Vec2(0, 1));
            // With the anchor at a tile's top left corner, a y of 34 puts its top edge exactly on
            // the top edge of the belt.
            EXPECT_EQ(t->getPositionY(), 34);
            right = std::max(right, t->getPositionX() + t->getContentSize().width);
        }
        EXPECT_EQ(belt->getChildren().at(0)->getPositionX(), 0);
        EXPECT_GE(right, 194);
        e->release();
    }
}

TEST_F(EscalatorTest, StandingHeroIsCarriedAtFiftyTimesTheBeltSpeedUntilItLeaves) {
    writeSpeed(2);
    struct Case {
        bool left;
        float added;
    };
    // A speed of 2 times 50 gives 100 units, so the hero's own 360 becomes 260 on the left form
    // and 460 on the right one.
    for (const Case& c : {Case{true, -100}, Case{false, 100}}) {
        SCOPED_TRACE(c.left ? "left" : "right");
        startWithHero(150, 300);
        EscalatorElementNode* e = addEscalator(c.left, Vec2(100, 100), Vec2(500, 150));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(e->getIsHeroOn());
        EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), c.added);
        h.step(2);
        EXPECT_NEAR(heroVelocityX(), 360 + c.added, 1) << "the belt adds to the hero's own run";

        // The hero runs off the far end and lands on the floor: no more carrying.
        ASSERT_TRUE(h.stepUntil([&] { return !e->getIsHeroOn(); }, 300));
        EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), 0);
        ASSERT_TRUE(
            h.stepUntil([&] { return hero()->getPositionY() < 5 && hero()->getGroundCount() > 0; }, 120));
        h.step(2);
        EXPECT_NEAR(heroVelocityX(), 360, 1);
        EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), 0);
    }
}

TEST_F(EscalatorTest, CarryingIsDecidedAtTheBeginOfContactAndEndsAtAnyEnd) {
    writeSpeed(2);
    // The hero stands on the floor at x = 700, clear of the belt at 100 to 300 and 300 units up.
    // No real contact interferes with the handler calls made by hand below.
    startWithHero(700, 0);
    ASSERT_TRUE(settle());
    EscalatorElementNode* e = addEscalator(true, Vec2(100, 300), Vec2(300, 340));

    // Touched while the hero's ground sensor touches nothing: not carried.
    h.step(1);
    hero()->setAddedSpeedX(0);
    EXPECT_TRUE(e->eventBeginContact(false)) << "the block stays solid";
    EXPECT_FALSE(e->getIsHeroOn());
    // The frames matter here: the speed must not be applied later by the per-frame update either.
    h.step(3);
    EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), 0);

    // A landing carries, and the speed is applied again every frame while on it.
    EXPECT_TRUE(e->eventBeginContact(true));
    EXPECT_TRUE(e->getIsHeroOn());
    EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), -100);
    // 7 is a marker that the escalator would never set itself, so finding -100 one frame later
    // proves that the update wrote it again.
    hero()->setAddedSpeedX(7);
    h.step(1);
    EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), -100);

    // A second begin while carrying (another hero shape) changes nothing; any end stops it.
    EXPECT_TRUE(e->eventBeginContact(true));
    // Two begins are undone by one end, so contacts are not counted.
    e->eventEndContact();
    EXPECT_FALSE(e->getIsHeroOn());
    EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), 0);
    hero()->setAddedSpeedX(7);
    h.step(3);
    EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), 7) << "an idle escalator leaves the hero alone";
}

TEST_F(EscalatorTest, WithoutTheConfigurationValueTheBeltStandsStillAndCarriesNobody) {
    writeSpeed(std::nullopt);
    startWithHero(150, 300);
    EscalatorElementNode* e = addEscalator(false, Vec2(100, 100), Vec2(500, 150));
    EXPECT_FLOAT_EQ(e->getSpeed(), 0);
    MoveEscalatorNode* belt = e->getMoveNode();
    // Positions are noted before any frame has run, to be compared with those after thirty.
    std::vector<float> xs;
    for (Node* t : belt->getChildren()) {
        EXPECT_TRUE(playtest::endsWith(playtest::pictureFile(t), MoveEscalatorNode::kLeftTile))
            << "a still belt is filled like a left one";
        xs.push_back(t->getPositionX());
    }
    ASSERT_TRUE(settle());
    EXPECT_TRUE(e->getIsHeroOn());
    EXPECT_FLOAT_EQ(hero()->getAddedSpeedX(), 0);
    h.step(30);
    std::vector<float> after;
    for (Node* t : belt->getChildren())
        after.push_back(t->getPositionX());
    // Running adds a single tile even at speed 0, and it comes last among the children, so the
    // earlier tiles keep their indices for the comparison below.
    EXPECT_EQ(xs.size() + 1, after.size()) << "one tile waits past the belt's right edge";
    // The size check above is not fatal, so the loop is bounded by both vectors.
    for (std::size_t i = 0; i < xs.size() && i < after.size(); ++i)
        EXPECT_FLOAT_EQ(after[i], xs[i]);
}

TEST_F(EscalatorTest, BeltTilesMoveByTheSpeedEachFrameAndTheRowNeverRunsOut) {
    // Both directions are tried, each with a whole and a fractional speed.
    for (float speed : {-2.f, 2.f, -7.5f, 7.5f}) {
        SCOPED_TRACE(speed);
        MoveEscalatorNode* belt = MoveEscalatorNode::create();
        ASSERT_NE(belt, nullptr);
        belt->retain();
        belt->setContentSize(Size(100, 10));
        belt->setSpeed(speed);
        // Size and speed are set first. The tiles exist once postInit returns, since the next line
        // already measures one.
        belt->postInit();
        const float tileWidth = belt->getChildren().at(0)->getContentSize().width;
        ASSERT_GT(tileWidth, 0);

        std::size_t most = 0;
        // 200 frames move the row by 400 units at speed 2 and by 1500 at 7.5, several times the
        // belt's width of 100, so the starting tiles cannot cover it to the end.
        for (int frame = 0; frame < 200; ++frame) {
            // Positions are copied because the update shifts the tiles. The shift is the speed
            // itself, not scaled by the time step: at -7.5 a tile at 0 goes to -7.5.
            std::vector<std::pair<Node*, float>> before;
            for (Node* t : belt->getChildren())
                before.emplace_back(t, t->getPositionX());
            belt->update(1.0f / 60);
            for (auto [tile, x] : before) {
                if (tile->getParent() == belt) EXPECT_FLOAT_EQ(tile->getPositionX(), x + speed);
            }
            // The belt's whole width is covered at every frame, gaps included nowhere.
            std::vector<std::pair<float, float>> spans;
            for (Node* t : belt->getChildren())
                spans.emplace_back(t->getPositionX(), t->getPositionX() + tileWidth);
            // Child order need not run from left to right. Once sorted by left edge, and with all
            // spans equally wide, comparing each span with the one before it is enough to find a
            // gap; the 0.01 absorbs float rounding.
            std::sort(spans.begin(), spans.end());
            ASSERT_LE(spans.front().first, 0);
            for (std::size_t i = 1; i < spans.size(); ++i)
                ASSERT_LE(spans[i].first, spans[i - 1].second + 0.01f);
            ASSERT_GE(spans.back().second, 100);
            most = std::max(most, belt->getChildrenCount());
        }
        // The division is cut to a whole number before the 4 is added. A 40 unit tile, for
        // example, would allow 2 + 4 = 6 tiles at once.
        EXPECT_LE(most, std::size_t(100 / tileWidth) + 4) << "tiles past the trailing edge are dropped";
        belt->release();
    }
}

TEST_F(EscalatorTest, TilesShowOnlyInsideTheBeltRectangle) {
    // A belt narrower than its row of tiles and lower than a tile, placed inside a parent:
    // the overhang of the last tile and the part below the belt must not be drawn.
    SoftwareRenderTarget target(200, 100);
    ASSERT_TRUE(target.isValid());
    Node* root = Node::create();
    root->setPosition(Vec2(20, 30));
    MoveEscalatorNode* belt = MoveEscalatorNode::create();
    belt->setContentSize(Size(30, 6));
    belt->setPosition(Vec2(10, 10));
    belt->postInit();
    root->addChild(belt);
    ASSERT_GE(belt->getChildrenCount(), 2u);
    const Size tile = belt->getChildren().at(0)->getContentSize();
    ASSERT_GT(tile.height, 6) << "the check needs a tile taller than the belt";

    const Color4B clear(0, 0, 0, 255);
    target.setClearColor(clear);
    // The offsets of parent and belt add up, so the belt covers x from 30 to 60 and y from 40 to
    // 46. This point is (35, 43), while the next is (65, 43), 5 units past the right edge.
    const Vec2 inside(20 + 10 + 5, 30 + 10 + 3);
    const Vec2 pastRight(20 + 10 + 35, 30 + 10 + 3);              // under the second tile
    const Vec2 below(20 + 10 + 5, 30 + 10 + 6 - tile.height + 2); // under the first tile
    // Makes sure that a tile really reaches the point past the right edge; otherwise an empty
    // pixel there would say nothing about the clip.
    ASSERT_LT(35.f, belt->getChildren().at(1)->getPositionX() + tile.width);

    target.drawNode(root);
    EXPECT_NE(target.pixelAtDesign(inside), clear);
    EXPECT_EQ(target.pixelAtDesign(pastRight), clear);
    EXPECT_EQ(target.pixelAtDesign(below), clear);
    EXPECT_FALSE(target.getRenderer().isScissorEnabled()) << "the clip is closed after the belt";

    // The same tiles without the belt's clip do cover those points.
    Node* plain = Node::create();
    plain->setPosition(Vec2(20, 30));
    for (Node* t : belt->getChildren()) {
        Sprite* copy = Sprite::create(playtest::pictureFile(t));
        copy->setAnchorPoint(Vec2(0, 1));
        copy->setPosition(t->getPosition() + belt->getPosition());
        plain->addChild(copy);
    }
    target.drawNode(plain);
    EXPECT_NE(target.pixelAtDesign(pastRight), clear);
    EXPECT_NE(target.pixelAtDesign(below), clear);
}

TEST_F(EscalatorTest, ResizingReplacesBeltAndBodyButKeepsTheSprites) {
    writeSpeed(2);
    startWithHero(700, 0);
    EscalatorElementNode* e = addEscalator(true, Vec2(100, 100), Vec2(300, 140));
    Sprite* out = e->getOutSprite();
    Sprite* in = e->getInSprite();
    MoveEscalatorNode* belt = e->getMoveNode();
    PhysicsBody* body = e->getPhysicsBody();
    // The old belt is still asked for its parent after the resize has detached it, so the test
    // keeps it alive with its own reference.
    belt->retain();

    e->setContentSize(Size(120, 60));
    EXPECT_EQ(e->getOutSprite(), out);
    EXPECT_EQ(e->getInSprite(), in);
    EXPECT_FLOAT_EQ(out->getContentSize().width * out->getScaleX(), 120);
    EXPECT_FLOAT_EQ(in->getContentSize().height * in->getScaleY(), 54);
    EXPECT_NE(e->getMoveNode(), belt);
    EXPECT_EQ(belt->getParent(), nullptr) << "the old belt is gone";
    // The 3 unit border applies to the new size too: 120 - 6 = 114 and 60 - 6 = 54.
    EXPECT_EQ(e->getMoveNode()->getContentSize(), Size(114, 54));
    EXPECT_FLOAT_EQ(e->getMoveNode()->getSpeed(), -2);
    EXPECT_NE(e->getPhysicsBody(), body);
    EXPECT_EQ(e->getChildrenCount(), 3u);
    EXPECT_EQ(e->getP2() - e->getP1(), Vec2(120, 60));
    belt->release();
}

TEST_F(EscalatorTest, BeltSoundLoopsFromCreationFollowsTheHeroAndStopsWithTheElement) {
    writeSpeed(2);
    startWithHero(700, 0);
    ASSERT_TRUE(settle());
    // A hero that stays put keeps the distance fixed, and clearing the recorder leaves only sounds
    // started from here on to be counted.
    hero()->setHeroSpeed(0);
    audio.clear();

    EscalatorElementNode* e = addEscalator(false, Vec2(100, 0), Vec2(300, 40));
    const auto starts = audio.rec->callsOf(playtest::RecordedAudio::Op::StartEffect);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].file, kBeltSound);
    EXPECT_TRUE(starts[0].loop);
    const int voice = starts[0].voice;

    // Calls are walked in the order recorded, so the last match wins. The -1 for no match cannot
    // pass for a real volume.
    auto lastVolume = [&]() -> float {
        float v = -1;
        for (const auto& c : audio.rec->callsOf(playtest::RecordedAudio::Op::SetVolume))
            if (c.voice == voice) v = c.volume;
        return v;
    };
    h.step(4);
    // Only the vertical distance counts: level with the belt the volume is 0.5, at 300 units apart
    // 0.25. The hero being 400 units to the right of the belt's end takes nothing off.
    EXPECT_NEAR(lastVolume(), 0.5f * (1 - std::fabs(hero()->getPositionY() - e->getPositionY()) / 600),
                1e-4f);
    // At 900 units the formula alone would give 0.5 * (1 - 1.5) = -0.25, so the expected 0 shows
    // that the volume is held at zero.
    e->setPositionY(hero()->getPositionY() + 900);
    h.step(4);
    EXPECT_FLOAT_EQ(lastVolume(), 0) << "out of hearing beyond 600 units";
    EXPECT_EQ(audio.rec->callsOf(playtest::RecordedAudio::Op::StopVoice).size(), 0u)
        << "the belt sound runs whether or not the hero is on it";

    e->removeFromParent();
    bool stopped = false;
    for (const auto& c : audio.rec->callsOf(playtest::RecordedAudio::Op::StopVoice))
        stopped |= c.voice == voice;
    EXPECT_TRUE(stopped);
}

} // namespace
