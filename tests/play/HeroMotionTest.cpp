// The hero's looks in motion (roll, tumble, dust), its deaths and its teleport travel.
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "engine/render/LayerColor.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "play/BlockNode.h"
#include "play/HeroDeadParticleNode.h"

#include <cmath>

using namespace engine;
using playtest::Rec;

namespace {

// Degrees. Rotation adds up in floats, so a one-frame difference such as 12 or 18 is compared
// within a thousandth, not for equality.
constexpr float kRotationTolerance = 1e-3f;

// Every test builds its own level through startOnFloor and then advances it frame by frame with
// h.step, so measurements depend on how many frames have run before them.
class HeroMotionTest : public playtest::PlayTest {
  protected:
    // A record's second point gives the running direction: 200 to 300 runs right, 600 to 500 runs
    // left. The hero's record goes in after the extras. An ASSERT failing in here ends only this
    // helper, not the test that called it.
    void startOnFloor(Rec heroRec = {"hero", 200, 0, 300, 0}, std::vector<Rec> extra = {}) {
        extra.push_back(heroRec);
        writeLevel(extra);
        start();
        ASSERT_NE(hero(), nullptr);
        ASSERT_TRUE(settle());
        h.step(2);
    }
    float skinRotation() { return hero()->getHeroSprite()->getRotation(); }
    // Rotation change over one frame.
    float turnOverOneFrame() {
        // The difference is signed and not wrapped at 360, so a snap to another angle shows up as
        // a wrong step.
        const float r = skinRotation();
        h.step(1);
        return skinRotation() - r;
    }
    // The ground sensor still counts the floor just after take-off, so jump alone does not put the
    // hero in the air. Frames are run until the count drops to 0, at most ten of them.
    void leaveTheGround() {
        hero()->resetIsJumpAfterCallJumpFunc();
        hero()->jump(HeroNode::kJumpImpulse);
        ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() == 0; }, 10));
    }
    Node* parent() { return hero()->getParent(); }
    // Looks at direct children only and also matches classes derived from T. The pointers are not
    // retained: a node that a later frame removes must be retained by the caller first.
    template <class T> std::vector<T*> childrenOf(Node* n) {
        std::vector<T*> out;
        for (Node* c : n->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    playtest::RecordedAudio audio;
};

TEST_F(HeroMotionTest, DiscRollsTwelveOnTheGroundEighteenInTheAirAndNeverSnaps) {
    GameManager::shared()->setSkin("hero2"); // a still disc skin
    // Each direction starts a fresh level, so the angle left by the first run does not carry over
    // into the second.
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "running right" : "running left");
        startOnFloor(right ? Rec{"hero", 200, 0, 300, 0} : Rec{"hero", 600, 0, 500, 0});
        ASSERT_FALSE(hero()->getIsSquare());
        const float sign = right ? 1.f : -1.f;
        // The named constant is checked first and the plain 12 next, so changing kRollGround
        // without meaning to change the look fails here.
        EXPECT_NEAR(turnOverOneFrame(), sign * HeroNode::kRollGround, kRotationTolerance);
        EXPECT_NEAR(turnOverOneFrame(), sign * 12, kRotationTolerance);
        leaveTheGround();
        EXPECT_NEAR(turnOverOneFrame(), sign * 18, kRotationTolerance);
        ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() > 0; }, 60));
        // The first frame on the ground keeps rolling from where the air left it.
        EXPECT_NEAR(turnOverOneFrame(), sign * 12, kRotationTolerance);
        hero()->setHeroSpeed(0);
        // Exact equality is right here: with no speed nothing is added to the angle, so there is
        // no rounding to allow for.
        EXPECT_EQ(turnOverOneFrame(), 0.f) << "a disc that does not run does not roll";
    }
}

// The disc rolls on through a landing, while the square skin must come to rest flat on one of its
// sides.
TEST_F(HeroMotionTest, CubeTumblesInTheAirAndSnapsToAQuarterTurnOnLanding) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "running right" : "running left");
        startOnFloor(right ? Rec{"hero", 200, 0, 300, 0} : Rec{"hero", 600, 0, 500, 0});
        ASSERT_TRUE(hero()->getIsSquare());
        EXPECT_EQ(turnOverOneFrame(), 0.f) << "no tumbling on the ground";
        leaveTheGround();
        const float sign = right ? 1.f : -1.f;
        int airFrames = 0;
        // The count is read before the frame is stepped. In the landing frame the hero's update
        // still tumbles and only then does physics report the floor, so the last pass expects a
        // full tumble too. The limit of 60 stops the loop if the hero does not land.
        while (hero()->getGroundCount() == 0 && airFrames < 60) {
            EXPECT_NEAR(turnOverOneFrame(), sign * HeroNode::kTumblePerFrame, kRotationTolerance);
            ++airFrames;
        }
        ASSERT_GT(hero()->getGroundCount(), 0);
        // Guards against a loop that hardly ran. A take-off at 725 rising about 131 units lasts
        // roughly 0.72 s, or 43 frames.
        EXPECT_GT(airFrames, 20);
        // The first frame on the ground shows the tumble rounded to a quarter turn, and it stays.
        const float lastInAir = skinRotation();
        h.step(1);
        const float landed = skinRotation();
        // The angle is cut to a whole number before rounding. A leftward tumble is negative and
        // may land on 360 rather than 0, since getRotation90 turns -30 into 360; the remainder by
        // 90 is 0 for both.
        EXPECT_EQ(landed, float(HeroNode::getRotation90(int(lastInAir))));
        EXPECT_EQ(std::fmod(landed, 90.f), 0.f);
        EXPECT_EQ(turnOverOneFrame(), 0.f);
    }
}

TEST_F(HeroMotionTest, DustEveryFourthCallOnlyOnTheGroundWhileRunning) {
    startOnFloor();
    auto dust = [this] { return childrenOf<LayerColor>(parent()).size(); };
    // Counts are taken as differences because the parent may already hold other LayerColor
    // children.
    const std::size_t base = dust();
    // Any eight calls in a row hold exactly two fourth calls, wherever the counter stood at the
    // start.
    for (int i = 0; i < 8; ++i)
        hero()->addParticle(0);
    EXPECT_EQ(dust() - base, 2u);

    // The newest piece comes from behind the hero and is a small, nearly opaque square.
    LayerColor* piece = childrenOf<LayerColor>(parent()).back();
    // No frame has run since the calls, so the positions can be compared exactly. Behind means 15
    // units to the left, as this hero runs right.
    EXPECT_EQ(piece->getPosition(), hero()->getPosition() - Vec2(15, 0));
    EXPECT_EQ(piece->getContentSize().width, piece->getContentSize().height);
    EXPECT_GE(piece->getContentSize().width, 5.f);
    EXPECT_LE(piece->getContentSize().width, 15.f);
    EXPECT_GE(piece->getOpacity(), 200);
    EXPECT_LE(piece->getOpacity(), 250);
    // Removal from the parent could otherwise free the piece, and the getParent check below would
    // read a dead node. 32 frames are about 0.53 s, just past the longest life.
    piece->retain();
    h.step(32);
    EXPECT_EQ(piece->getParent(), nullptr) << "dust lasts at most half a second";
    piece->release();

    const std::size_t beforeJump = dust();
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse); // twenty calls from the take-off
    // Twenty calls in a row give 20 / 4 = 5 pieces, again whatever the counter held before.
    EXPECT_EQ(dust() - beforeJump, 5u);

    h.step(8);
    ASSERT_EQ(hero()->getGroundCount(), 0);
    // Taken after the frames have run: pieces fading out between the two counts would otherwise
    // hide new ones.
    const std::size_t inAir = dust();
    for (int i = 0; i < 8; ++i)
        hero()->addParticle(0);
    EXPECT_EQ(dust(), inAir) << "no dust in the air";

    ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() > 0; }, 60));
    hero()->setHeroSpeed(0);
    h.step(1);
    const std::size_t standing = dust();
    for (int i = 0; i < 8; ++i)
        hero()->addParticle(0);
    EXPECT_EQ(dust(), standing) << "no dust from a hero that does not run";
}

// Each row of the table is played on a fresh level and looked at twice: right after the death,
// then 45 frames later, when delayed effects have happened.
TEST_F(HeroMotionTest, EveryDeathKindHasItsSoundAndFragments) {
    struct Case {
        int kind;
        const char* sound; // effect started at once (besides the death burst), or null
        // Both numbers are totals present at that moment, not additions: fire has the same 12
        // pieces at both looks, electro has none at first and 12 later.
        int fragmentsAtOnce, fragmentsLater;
        bool red;
        enum { NoEffect, OnHero, OnSkin } effect; // where the death's skeleton effect plays
    };
    const Case cases[] = {
        {kDeathFall, nullptr, 0, 0, false, Case::NoEffect},
        {kDeathFire, nullptr, 12, 12, true, Case::OnHero},
        {kDeathRocket, nullptr, 12, 12, false, Case::NoEffect},
        {kDeathWater, playtest::kDeadWaterSound, 0, 0, false, Case::NoEffect},
        {kDeathSpikes, nullptr, 12, 12, false, Case::NoEffect},
        {kDeathElectro, playtest::kDeadElectroSound, 0, 12, false, Case::OnSkin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        startOnFloor();
        const Color3B skin = GameManager::shared()->getCurrentSkinColor();
        ASSERT_NE(skin, (Color3B{219, 0, 0})) << "the worn skin must not itself be red for this test";
        // One recorder serves the whole table, so sounds of the previous row must go before the
        // counts of 1 and 0 below mean anything.
        audio.clear();
        const float y0 = hero()->getPositionY();
        hero()->dead(c.kind);
        // Spikes would shatter a hero that fell or drowned and would double the 12 pieces of one
        // already shattered, so a second death that got through shows in the checks below.
        hero()->dead(kDeathSpikes); // a second death changes nothing
        EXPECT_TRUE(hero()->getIsDead());
        EXPECT_EQ(hero()->getDeathKind(), c.kind);
        EXPECT_EQ(int(childrenOf<HeroDeadParticleNode>(parent()).size()), c.fragmentsAtOnce);
        if (c.sound) {
            EXPECT_EQ(audio.started(c.sound), 1);
        }
        // The worn skin is itself a child of the hero, so these counts hold only while it is a
        // still picture; a skeleton skin would add one to the first.
        EXPECT_EQ(childrenOf<SkeletonAnimation>(hero()).size(), c.effect == Case::OnHero ? 1u : 0u);
        EXPECT_EQ(childrenOf<SkeletonAnimation>(hero()->getHeroSprite()).size(),
                  c.effect == Case::OnSkin ? 1u : 0u);
        h.step(45); // past the electro effect's delay
        auto fragments = childrenOf<HeroDeadParticleNode>(parent());
        ASSERT_EQ(int(fragments.size()), c.fragmentsLater);
        // The burst sound goes with the fragments: one for a death that shatters the hero, however
        // late, and none for falling or water.
        EXPECT_EQ(audio.started(playtest::kDeathSound), c.fragmentsLater > 0 ? 1 : 0);
        for (HeroDeadParticleNode* f : fragments) {
            EXPECT_EQ(f->getLocalZOrder(), 20);
            // Stops before front() is called on an empty list, which would be undefined.
            ASSERT_FALSE(f->getChildren().empty());
            EXPECT_EQ(f->getChildren().front()->getColor(), c.red ? Color3B(219, 0, 0) : skin);
        }
        EXPECT_EQ(hero()->getHeroSprite()->isVisible(), c.fragmentsLater == 0);
        if (c.kind == kDeathWater) {
            // Sinking at 50 units a second for 45 frames of 1/60 s gives 37.5 units.
            EXPECT_NEAR(hero()->getPositionY(), y0 - 50 * 45 / 60.f, 6) << "sinks";
            int bubbles = 0;
            for (Sprite* s : childrenOf<Sprite>(parent()))
                bubbles +=
                    s->getTexture() && s->getTexture()->getPath().ends_with("effects/bubble_particle.png")
                        ? 1
                        : 0;
            // 45 frames are 0.75 s, which leaves room for bubbles at 0.2, 0.4 and 0.6 s.
            EXPECT_GE(bubbles, 3) << "a bubble every 0.2 s";
        }
    }
}

TEST_F(HeroMotionTest, PadJumpTrailFollowsTheHeroAndGoesSoonAfterLanding) {
    startOnFloor();
    // The trail comes with the pad-strength jump, so no pad is needed in the level.
    hero()->jump(1100);
    MotionStreak* trail = hero()->getTale();
    ASSERT_NE(trail, nullptr);
    // The hero lets go of the trail and the layer removes it later; this reference keeps the
    // pointer valid for the last getParent check.
    trail->retain();
    EXPECT_EQ(trail->getParent(), playLayer());
    EXPECT_EQ(trail->getLocalZOrder(), 9);
    h.step(9);
    // Taken one frame early on purpose: the trail is expected where the hero stood before the
    // tenth frame's physics step.
    const Vec2 centre = hero()->getPosition() + Vec2(15, 15);
    h.step(1); // the hero's update moves the trail, then the physics step moves the hero
    EXPECT_EQ(trail->getPosition(), centre) << "kept on the hero's centre";
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() > 0; }, 120));
    h.step(1);
    EXPECT_EQ(hero()->getTale(), nullptr) << "let go on the first frame back on the ground";
    EXPECT_EQ(trail->getParent(), playLayer()) << "still fading";
    // 0.2 s is 12 frames; the thirteenth gives the removal time to happen.
    h.step(13);
    EXPECT_EQ(trail->getParent(), nullptr) << "removed 0.2 s later";
    trail->release();
}

TEST_F(HeroMotionTest, TeleportHidesTheHeroAndArrivesAfterThreeTenths) {
    startOnFloor();
    const Vec2 target(600, 300);
    hero()->goToTeleportPoint(target);
    EXPECT_FALSE(hero()->getHeroSprite()->isVisible());
    EXPECT_FALSE(hero()->getPhysicsBody()->isEnabled());
    // 17 frames are 0.283 s, just short of the 0.3 s journey. Arrival is due around frame 18 and
    // the wait below allows up to frame 20.
    h.step(17);
    EXPECT_FALSE(hero()->getHeroSprite()->isVisible()) << "still travelling";
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getPhysicsBody()->isEnabled(); }, 3));
    EXPECT_TRUE(hero()->getHeroSprite()->isVisible());
    // The hero may already have run for a frame on arrival, 360 / 60 = 6 units, hence the
    // tolerance of 7.
    EXPECT_NEAR(hero()->getPositionX(), target.x, 7);
    EXPECT_NEAR(hero()->getPositionY(), target.y, 2);
    // The body carries on from where the hero arrived, not from where it left.
    h.step(3);
    // Three more frames at 6 units each should bring it to about 618. A body left behind would
    // pull the hero back towards its old place near 200.
    EXPECT_NEAR(hero()->getPositionX(), target.x + 3 * 6, 10);
    EXPECT_GT(hero()->getPositionY(), target.y - 10);
}

// The origin stands for no destination, so the call must leave the hero visible, solid and in
// place.
TEST_F(HeroMotionTest, TeleportToTheOriginDoesNothing) {
    startOnFloor();
    const Vec2 at = hero()->getPosition();
    hero()->goToTeleportPoint(Vec2::ZERO);
    EXPECT_EQ(hero()->getPosition(), at);
    EXPECT_TRUE(hero()->getHeroSprite()->isVisible());
    EXPECT_TRUE(hero()->getPhysicsBody()->isEnabled());
    // Also rules out a journey that was started and would only move the hero some frames later.
    EXPECT_EQ(hero()->getNumberOfRunningActions(), 0u);
}

} // namespace
