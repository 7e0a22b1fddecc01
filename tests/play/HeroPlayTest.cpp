/*
 * Plays small levels written by the tests themselves and checks the rules of a run: speed and
 * turning at walls, jumping, collecting, dying, finishing, the camera and the pause. Most tests
 * write records, start the level and let the hero settle on the floor before they measure
 * anything. Time advances only through stepped frames of 1/60 s, so expected distances follow from
 * the speed of 360 units a second, or 6 units a frame. Input is fed in as keys and touches or by
 * calling the hero directly, and results are read from the hero, the play layer, the saved level
 * status and the run's outcome line.
 */
#include "support/PlayTestEnv.h"

#include "engine/events/KeyCode.h"
#include "play/BlockNode.h"

#include <cmath>

using namespace engine;
using playtest::Rec;

namespace {

class HeroPlayTest : public playtest::PlayTest {
  protected:
    // Extras come first in the argument list because most tests here change only those. The hero's
    // record is still written last.
    void startOnFloor(std::vector<Rec> extra = {}, Rec heroRec = {"hero", 200, 0, 300, 0}) {
        extra.push_back(heroRec);
        writeLevel(extra);
        start();
        ASSERT_NE(hero(), nullptr);
        ASSERT_TRUE(settle());
    }
};

TEST_F(HeroPlayTest, RunsAtItsSpeedAndTurnsAtTheWallOnce) {
    startOnFloor();
    EXPECT_EQ(hero()->getHeroSpeed(), 360);
    const float x0 = hero()->getPositionX();
    h.step(30);
    // 30 frames at 6 units each.
    EXPECT_NEAR(hero()->getPositionX() - x0, 180, 8);
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getHeroSpeed() < 0; }, 180));
    EXPECT_GT(hero()->getPositionX(), 850);
    EXPECT_GT(hero()->getRightCount(), 0);
    h.step(60);
    // The wall contact also ends while the hero runs away from it. Reacting to that change as to a
    // new contact would flip the speed back to 360.
    EXPECT_EQ(hero()->getHeroSpeed(), -360) << "leaving the wall must not turn the hero back";
    EXPECT_LT(hero()->getPositionX(), 700);
}

TEST_F(HeroPlayTest, HeroRecordPointingLeftStartsLeft) {
    startOnFloor({}, {"hero", 600, 0, 500, 0});
    EXPECT_EQ(hero()->getHeroSpeed(), -360);
}

TEST_F(HeroPlayTest, JumpLaw) {
    startOnFloor();
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    // Read before a frame is stepped, so gravity has not yet taken anything off the take-off
    // speed.
    EXPECT_NEAR(heroVelocity().y, 725, 1);
    // A second tap on the ground (before the sensor has left it) jumps again.
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    EXPECT_NEAR(heroVelocity().y, 725, 1);
    h.step(10);
    // The next check means something only once the sensor is clear of the floor; until then a
    // second jump is allowed, as just shown.
    ASSERT_EQ(hero()->getGroundCount(), 0);
    const float vy = heroVelocity().y;
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    EXPECT_NEAR(heroVelocity().y, vy, 1) << "no jump in the air";
    hero()->jump(1100);
    // The speed is set, not added: 1100 is expected although the hero was already moving at vy.
    EXPECT_NEAR(heroVelocity().y, 1100, 1) << "a pad-strength jump works in the air";
    EXPECT_NE(hero()->getTale(), nullptr);
}

TEST_F(HeroPlayTest, OrdinaryJumpRisesAboutOneHundredThirtyUnits) {
    startOnFloor();
    const float y0 = hero()->getPositionY();
    h.keyPress(KeyCode::KEY_W);
    h.step(1);
    h.keyRelease(KeyCode::KEY_W);
    float top = y0;
    // A rise of 131 units from 725 a second peaks after about 0.36 s, or 22 frames, so 40 frames
    // take in the top.
    for (int i = 0; i < 40; ++i) {
        h.step(1);
        top = std::max(top, hero()->getPositionY());
    }
    EXPECT_NEAR(top - y0, 131, 6);
}

TEST_F(HeroPlayTest, HeldInputJumpsAgainOnLanding) {
    startOnFloor();
    h.touchDown(Vec2(480, 300));
    int jumps = 0;
    bool wasUp = false;
    for (int i = 0; i < 150; ++i) {
        h.step(1);
        const bool up = heroVelocity().y > 100;
        // Counts take-offs, not frames: only the change from below 100 to above it adds one. A
        // flight takes about 43 frames, so 150 frames leave room for three.
        if (up && !wasUp) ++jumps;
        wasUp = up;
    }
    EXPECT_GE(jumps, 3);
    h.touchUp(Vec2(480, 300));
    // A jump begun just before the release still has to finish; 90 frames cover about two flights.
    h.step(90);
    EXPECT_GT(hero()->getGroundCount(), 0);
    EXPECT_NEAR(heroVelocity().y, 0, 1);
}

TEST_F(HeroPlayTest, SquareLandingSnapsToQuarterTurns) {
    struct Case {
        int angle, shown;
    };
    // The halfway angle goes up (45 gives 90, 135 gives 180) and whole turns drop out (400 is 40,
    // so 0; 460 is 100, so 90). -30 is the same as 330 and gives 360, not 0.
    for (Case c : {Case{44, 0}, Case{45, 90}, Case{-30, 360}, Case{400, 0}, Case{460, 90}, Case{135, 180}}) {
        EXPECT_EQ(HeroNode::getRotation90(c.angle), c.shown) << c.angle;
    }
}

TEST_F(HeroPlayTest, DiamondIsPassedThroughAndCountedOnce) {
    startOnFloor({{"star", 400, 15, 401, 15}});
    NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer();
    h.step(60);
    EXPECT_EQ(ui->getDiamondsCount(), 1);
    EXPECT_GT(hero()->getPositionX(), 450) << "the diamond must not stop the hero";
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getHeroSpeed() < 0; }, 180));
    // 120 frames at 6 units are 720 units, enough to bring the hero back over the diamond's place
    // at 400.
    h.step(120);
    EXPECT_EQ(ui->getDiamondsCount(), 1);
}

TEST_F(HeroPlayTest, SpikeKillsAndTheOutcomeSaysHow) {
    startOnFloor({{"triangle", 500, 0, 500, 24}});
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getIsDead(); }, 120));
    EXPECT_EQ(hero()->getDeathKind(), kDeathSpikes);
    EXPECT_TRUE(playLayer()->getIsEnd());
    auto outcome = takeRunOutcome();
    ASSERT_TRUE(outcome);
    // rfind with position 0 matches only at the start of the line, so the frame count that follows
    // is left open.
    EXPECT_EQ(outcome->rfind("result: dead kind: 69 frames: ", 0), 0u) << *outcome;
}

TEST_F(HeroPlayTest, FinishWithDiamondsOpensTheResult) {
    startOnFloor({{"star", 300, 15, 301, 15},
                  {"star", 350, 15, 351, 15},
                  {"star", 400, 15, 401, 15},
                  {"finish", 600, 0, 601, 0}});
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getIsFinished(); }, 120));
    auto outcome = takeRunOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->rfind("result: finish diamonds: 3 frames: ", 0), 0u) << *outcome;
    EXPECT_TRUE(playLayer()->getIsEnd());
    GameManager* gm = GameManager::shared();
    // Finishing must do three things to the save: mark this level complete, store its three
    // diamonds and open the next level.
    EXPECT_EQ(gm->getStatusForLevel("W01 L01"), "complete");
    EXPECT_EQ(gm->getValueFromLevel("W01 L01"), 3);
    EXPECT_EQ(gm->getStatusForLevel("W01 L02"), "open");
}

TEST_F(HeroPlayTest, FallingBelowTheLevelKills) {
    startOnFloor();
    // With its body still in the world, physics could move the hero off the height set here. -1001
    // is one unit past the limit of 1000.
    hero()->getPhysicsBody()->removeFromWorld();
    hero()->setPosition(Vec2(400, -1001));
    h.step(1);
    EXPECT_TRUE(hero()->getIsDead());
    EXPECT_EQ(hero()->getDeathKind(), kDeathFall);
}

TEST_F(HeroPlayTest, CameraJumpsFirstThenLags) {
    writeLevel({{"rect", 40, 480, 920, 500}, {"hero", 200, 500, 300, 500}});
    start();
    h.step(1);
    const float winH = Director::getInstance()->getWinSize().height;
    // First frame: straight to the target (hero at mid-screen), capped by the death line.
    EXPECT_NEAR(playLayer()->getPositionY(), std::min(winH * 0.5f - hero()->getPositionY(), 1000.0f), 1);
    const float before = playLayer()->getCameraY();
    hero()->getPhysicsBody()->setVelocity(Vec2(0, 0));
    hero()->setPositionY(hero()->getPositionY() + 300);
    h.step(1);
    const float target = winH * 0.5f - hero()->getPositionY();
    // After the first frame the camera covers a tenth of the remaining way per frame: lifting the
    // hero by 300 should shift it by about 30. The velocity was zeroed so that the hero's own
    // motion hardly counts.
    EXPECT_NEAR(playLayer()->getCameraY() - before, (target - before) * 0.1f, 3);
}

TEST_F(HeroPlayTest, PauseStopsEverythingAndBackKeyToggles) {
    startOnFloor();
    NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer();
    h.keyTap(KeyCode::KEY_BACK);
    h.step(2);
    ASSERT_TRUE(playLayer()->getIsPause());
    const Vec2 at = hero()->getPosition();
    // A tap during the pause must neither move the hero nor stay behind as a held touch that would
    // make it jump on return.
    h.tap(Vec2(480, 200));
    h.step(30);
    EXPECT_EQ(hero()->getPosition(), at);
    EXPECT_FALSE(playLayer()->getIsTouched());
    h.keyTap(KeyCode::KEY_BACK);
    h.step(2);
    EXPECT_TRUE(playLayer()->getIsPause()) << "the pause screen slides away before play goes on";
    h.step(18);
    EXPECT_FALSE(playLayer()->getIsPause());
    EXPECT_EQ(ui->getPauseLayer(), nullptr);
    h.step(10);
    EXPECT_GT(hero()->getPositionX(), at.x + 30);
}

TEST_F(HeroPlayTest, MissingBlockGivesAnEmptyLevelWithWalls) {
    // The file holds only W09 L09 while start asks for W01 L01, so the lookup fails although the
    // file itself is fine.
    writeLevel({{"rect", 100, 100, 200, 200}}, "W09 L09");
    start();
    EXPECT_TRUE(h.logged("no block named \"W01 L01\""));
    ASSERT_NE(playLayer(), nullptr);
    EXPECT_EQ(hero(), nullptr);
    EXPECT_GE(playLayer()->getBlock()->getChildrenCount(), 5u); // floor line + walls
}

} // namespace
