// Gum: a jelly strip that stops a landing hero and gives its speed back when it leaves.
#include "support/KindTestHelpers.h"
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "elements/GumElementNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "play/BlockNode.h"

#include <cmath>

using namespace engine;
using playtest::Rec;

namespace {

constexpr const char* kGumSound = "res/sounds/new/box_landing_slime.mp3";

class GumTest : public playtest::PlayTest {
  protected:
    // A level of the floor and a hero dropped from (heroX, heroY), moving right.
    void startWithHero(int heroX, int heroY) {
        writeLevel({{"hero", heroX, heroY, heroX + 100, heroY}});
        start();
        ASSERT_NE(hero(), nullptr);
    }
    GumElementNode* addGum(Vec2 p1, Vec2 p2) {
        auto* gum = createWithInit<GumElementNode>();
        gum->setNeedFlip(false);
        gum->initWithPoints(p1, p2);
        playLayer()->getBlock()->addChild(gum, 10);
        gum->run();
        return gum;
    }

    playtest::RecordedAudio audio;
};

TEST_F(GumTest, StripIsTwoCapsAndWholeMiddleTilesCoveringTheRecord) {
    const float cap = Sprite::create(GumElementNode::kLeftCap)->getContentSize().width;
    const float rightCap = Sprite::create(GumElementNode::kRightCap)->getContentSize().width;
    const float middle = Sprite::create("newThemes/elements/gum/jelly02.png")->getContentSize().width;
    const float height = Sprite::create(GumElementNode::kLeftCap)->getContentSize().height;
    ASSERT_GT(cap, 0);
    ASSERT_GT(middle, 0);
    const float caps = cap + rightCap;
    struct Case {
        float recordWidth;
        int middles;
    };
    const Case cases[] = {
        {caps + middle, 1},     // exactly the two caps and one tile
        {caps + middle + 1, 2}, // one unit more needs a whole tile more
        {caps, 0},              // the caps alone reach it
        {caps / 2, 0},          // narrower than the caps: just the caps, wider than the record
        {caps + 3 * middle - 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordWidth);
        auto* gum = createWithInit<GumElementNode>();
        gum->retain();
        // The right point first: the strip still starts at the smaller x.
        gum->initWithPoints(Vec2(200 + c.recordWidth, 300), Vec2(200, 300));
        EXPECT_EQ(gum->getName(), "gum");
        EXPECT_EQ(gum->getTag(), 53);
        EXPECT_EQ(gum->getPosition(), Vec2(200, 300));
        const float width = caps + c.middles * middle;
        EXPECT_EQ(gum->getContentSize(), Size(width, height));
        EXPECT_EQ(gum->getP2() - gum->getP1(), Vec2(width, height));

        const auto& kids = gum->getChildren();
        ASSERT_EQ(kids.size(), std::size_t(2 + c.middles));
        EXPECT_TRUE(playtest::endsWith(playtest::pictureFile(kids.at(0)), "jelly01.png"));
        EXPECT_EQ(kids.at(0)->getPosition(), Vec2(0, 0));
        EXPECT_TRUE(playtest::endsWith(playtest::pictureFile(kids.at(1)), "jelly05.png"));
        EXPECT_EQ(kids.at(1)->getPosition(), Vec2(width - rightCap, 0));
        for (int i = 0; i < c.middles; ++i) {
            Node* m = kids.at(std::size_t(2 + i));
            const std::string f = playtest::pictureFile(m);
            EXPECT_TRUE(playtest::endsWith(f, "jelly02.png") || playtest::endsWith(f, "jelly03.png") ||
                        playtest::endsWith(f, "jelly04.png"))
                << f;
            EXPECT_EQ(m->getPosition(), Vec2(cap + i * middle, 0)) << "tiles follow each other without gaps";
            EXPECT_EQ(m->getAnchorPoint(), Vec2::ZERO);
        }

        PhysicsBody* body = gum->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getTag(), kElementBodyTag);
        EXPECT_EQ(body->getCategoryBitmask(), -1) << "sensed: it is ground for the hero";
        gum->release();
    }
}

TEST_F(GumTest, LandingHeroStopsAndGetsItsSpeedBackWhenJumpingOff) {
    startWithHero(200, 200);
    GumElementNode* gum = addGum(Vec2(100, 100), Vec2(700, 100));
    audio.clear();
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), 0);
    EXPECT_FLOAT_EQ(gum->getSavedSpeed(), 360);
    EXPECT_GE(audio.started(kGumSound), 1);
    h.step(30);
    const float stuckX = hero()->getPositionX();
    h.step(30);
    EXPECT_NEAR(hero()->getPositionX(), stuckX, 0.5f) << "the hero stays stuck while it stands on gum";

    // The jump still works from gum; leaving the strip gives the speed back in the air.
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() == 0; }, 30));
    h.step(1);
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), 360);
    EXPECT_FLOAT_EQ(gum->getSavedSpeed(), 0);
    EXPECT_GT(hero()->getPositionY(), gum->getPositionY() + gum->getContentSize().height + 5);
    EXPECT_NEAR(heroVelocity().x, 360, 1);

    // Landing on the strip again sticks again.
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), 0);
    EXPECT_FLOAT_EQ(gum->getSavedSpeed(), 360);
    EXPECT_GT(hero()->getPositionX(), stuckX + 20);
}

TEST_F(GumTest, OnlyLandingsHoldTheSpeedAndTheFirstEndGivesItBack) {
    startWithHero(500, 0);
    ASSERT_TRUE(settle());
    GumElementNode* gum = addGum(Vec2(100, 400), Vec2(300, 400));
    audio.clear();

    // Touched in mid-air (ground sensor touching nothing): solid, nothing else.
    EXPECT_TRUE(gum->eventBeginContact(false));
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), 360);
    EXPECT_EQ(audio.started(kGumSound), 0);

    // A landing going left holds −360; a second shape's landing keeps it and sounds again.
    hero()->setHeroSpeed(-360);
    EXPECT_TRUE(gum->eventBeginContact(true));
    EXPECT_TRUE(gum->eventBeginContact(true));
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), 0);
    EXPECT_FLOAT_EQ(gum->getSavedSpeed(), -360);
    EXPECT_EQ(audio.started(kGumSound), 2);

    // The first end restores, though the other shape still touches; the second does nothing.
    gum->eventEndContact();
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), -360);
    EXPECT_FLOAT_EQ(gum->getSavedSpeed(), 0);
    hero()->setHeroSpeed(360);
    gum->eventEndContact();
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), 360) << "nothing held, nothing given back";

    // A hero already standing still lands: the sound plays, nothing is held.
    hero()->setHeroSpeed(0);
    EXPECT_TRUE(gum->eventBeginContact(true));
    EXPECT_FLOAT_EQ(gum->getSavedSpeed(), 0);
    EXPECT_EQ(audio.started(kGumSound), 3);
    gum->eventEndContact();
    EXPECT_FLOAT_EQ(hero()->getHeroSpeed(), 0);
}

} // namespace
