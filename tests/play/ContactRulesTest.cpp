// Contact rules with the real hero in a real level: what counts as ground, what is solid,
// and which contacts make a sound.
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "engine/events/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "play/BlockNode.h"

#include <set>

using namespace engine;
using playtest::Rec;

namespace {

class ContactRulesTest : public playtest::PlayTest {
  protected:
    // Builds the level and holds the hero still, so it drops straight down from its record.
    void startStill(std::vector<Rec> recs) {
        writeLevel(recs);
        start();
        ASSERT_NE(hero(), nullptr);
        hero()->setHeroSpeed(0);
    }

    playtest::RecordedAudio audio;
};

TEST_F(ContactRulesTest, GroundSoundOnlyWhenTheGroundSensorGoesFromNothingToSomething) {
    // Two blocks meeting under the hero: its ground sensor lands on both in the same step.
    startStill({{"rect", 100, 100, 200, 150}, {"rect", 200, 100, 300, 150}, {"hero", 185, 250, 300, 250}});
    audio.clear();
    ASSERT_TRUE(settle());
    EXPECT_EQ(hero()->getGroundCount(), 2);
    EXPECT_EQ(audio.started(playtest::kGroundSound), 1) << "a second simultaneous ground contact is silent";
    h.step(30);
    EXPECT_EQ(audio.started(playtest::kGroundSound), 1) << "standing still makes no sound";

    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() == 0; }, 30));
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() > 0; }, 60));
    EXPECT_EQ(audio.started(playtest::kGroundSound), 2) << "each landing sounds once";
}

TEST_F(ContactRulesTest, WallKnocksOncePerHeroShapeThatBeginsTouchingIt) {
    writeLevel({{"hero", 760, 0, 860, 0}});
    start();
    ASSERT_TRUE(settle());
    // Every begin between a hero shape and a side wall, as the physics world reports it.
    int wallBegins = 0;
    std::set<int> shapesThatTouched;
    uint64_t rightSensorFrame = 0;
    auto* spy = EventListenerPhysicsContact::create();
    spy->onContactBegin = [&](PhysicsContact& c) {
        PhysicsShape* shapes[2] = {c.getShapeA(), c.getShapeB()};
        for (int i = 0; i < 2; ++i) {
            Node* mine = shapes[i]->getBody()->getNode();
            Node* other = shapes[1 - i]->getBody()->getNode();
            if (mine == hero() && other && other->getName() == "rectWall") {
                ++wallBegins;
                shapesThatTouched.insert(shapes[i]->getTag());
                if (shapes[i]->getTag() == HeroNode::kRightSensorTag && !rightSensorFrame) {
                    rightSensorFrame = Director::getInstance()->getTotalFrames() + 1;
                }
            }
        }
        return true;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(spy, 1);
    audio.clear();

    ASSERT_TRUE(h.stepUntil([this] { return hero()->getHeroSpeed() < 0; }, 60));
    EXPECT_EQ(rightSensorFrame, h.frame()) << "the turn comes in the step the right sensor touches";
    h.step(60); // well away from the wall again
    EXPECT_GE(wallBegins, 1);
    EXPECT_TRUE(shapesThatTouched.count(HeroNode::kRightSensorTag)) << "the right sensor meets the wall";
    EXPECT_EQ(audio.started(playtest::kWallSound), wallBegins);
    EXPECT_GT(hero()->getPositionX(), 300) << "the hero must have left the wall";
    Director::getInstance()->getEventDispatcher().removeEventListener(spy);
}

TEST_F(ContactRulesTest, WhatStopsAFallingHeroAndWhatItFallsThrough) {
    struct Case {
        Rec element;
        bool stops;
    };
    const Case cases[] = {
        {{"rect", 300, 100, 500, 150}, true},  {{"rect2", 300, 100, 500, 150}, true},
        {{"line", 300, 150, 500, 150}, true},  {{"lineWall", 300, 150, 500, 150}, false},
        {{"star", 400, 150, 401, 150}, false}, {{"finish", 400, 150, 401, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.name);
        startStill({c.element, {"hero", 385, 300, 500, 300}});
        h.step(1);
        // Sideways bodies must not push the hero off its vertical path either.
        const float x0 = hero()->getPositionX();
        ASSERT_TRUE(
            h.stepUntil([this] { return hero()->getGroundCount() > 0 || hero()->getIsFinished(); }, 90));
        if (hero()->getIsFinished()) {
            EXPECT_FALSE(c.stops); // the finish passed the hero through and took it
            continue;
        }
        h.step(20);
        EXPECT_GT(hero()->getGroundCount(), 0) << "what stops the hero counts as ground";
        EXPECT_NEAR(hero()->getPositionY(), c.stops ? 150 : 0, 2);
        EXPECT_NEAR(hero()->getPositionX(), x0, 0.5f);
        EXPECT_NEAR(heroVelocity().y, 0, 1);
    }
}

} // namespace
