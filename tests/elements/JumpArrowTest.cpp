// The jump pad's throw and the arrow's mid-air jump, with the real hero in a real level.
#include "support/KindTestEnv.h"

#include "elements/ArrowElementNode.h"
#include "elements/JumpElementNode.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// Checks two elements that send the hero upwards: a pad that throws it on contact, and an arrow
// that binds itself to the hero while they overlap and so allows a jump without ground. Most of
// the arrow's behaviour goes through the hero's access jump node: beginning a contact sets it,
// ending the contact or removing the arrow clears it, and jump() consults it. Some tests let
// physics produce the contacts and others call the contact handlers by hand, which skips the
// flight. Because a tap allows one jump, tests clear the hero's jump flag before each jump that
// should count as a new tap.
constexpr const char* kPadSound = "res/sounds/cartoon019.mp3";

class JumpArrowTest : public playtest::KindTest {
  protected:
    // The arrow made here has no parent and no level, which is enough for checks of direction and
    // rotation.
    static ArrowElementNode* makeArrow(const Vec2& p1, const Vec2& p2) {
        ArrowElementNode* arrow = createWithInit<ArrowElementNode>();
        arrow->initWithPoints(p1, p2);
        return arrow;
    }
    // The hero's horizontal middle, where an element must sit to meet it going straight up.
    float heroMiddleX() { return hero()->getPositionX() + hero()->getContentSize().width / 2; }
    // Looks at direct children only and leaves out those of another type, for which dynamic_cast
    // gives null.
    template <class T> static std::vector<T*> childrenOf(Node* n) {
        std::vector<T*> out;
        for (Node* c : n->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
};

// The hero runs into the pad on the ground. The vertical speed is compared with a tolerance of 40
// because gravity may already have acted by the time the frame is read.
TEST_F(JumpArrowTest, PadThrowsTheRunningHeroWithoutStoppingIt) {
    startWithHero();
    JumpElementNode* pad = add<JumpElementNode>(Vec2(400, 0), Vec2(440, 0));
    EXPECT_EQ(pad->getName(), "jump");
    EXPECT_EQ(pad->getTag(), 45);
    audio.clear();
    ASSERT_TRUE(h.stepUntil([this] { return heroVelocity().y > 1000; }, 60))
        << "the pad never threw the hero";
    EXPECT_NEAR(heroVelocity().y, JumpElementNode::kPadImpulse, 40);
    EXPECT_EQ(audio.started(kPadSound), 1);
    EXPECT_NE(hero()->getTale(), nullptr) << "a pad jump leaves a trail";
    const float x = hero()->getPositionX();
    h.step(10);
    // A run of 360 units a second is 6 a frame, so ten frames cover 60 if the pad lets the hero
    // pass.
    EXPECT_NEAR(hero()->getPositionX() - x, 60, 4) << "the pad must not block the run";
    EXPECT_EQ(heroVelocity().x, 360);
}

// Contact with the pad is enough for a throw; no ground is needed. The pad hangs at height 70,
// which the hero reaches on its way up from an ordinary jump.
TEST_F(JumpArrowTest, PadThrowsAHeroInMidAir) {
    startWithHero(0);
    // Above the standing hero, in reach of an ordinary jump (about 131 units).
    add<JumpElementNode>(Vec2(heroMiddleX(), 70), Vec2(heroMiddleX() + 40, 70));
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    audio.clear();
    int groundWhenThrown = -1;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            // The ground count is stored in the very frame the throw is first seen, since later
            // frames could change it.
            if (heroVelocity().y < 900) return false;
            groundWhenThrown = hero()->getGroundCount();
            return true;
        },
        40));
    EXPECT_EQ(groundWhenThrown, 0);
    EXPECT_EQ(audio.started(kPadSound), 1);
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getPositionY() > 200; }, 60))
        << "the throw lifts past the pad";
}

// The contact is delivered by hand after the death. A dead hero must get no sound and no trail,
// and the pad still returns false so that nothing collides with it.
TEST_F(JumpArrowTest, PadIgnoresContactsAfterTheHeroDied) {
    startWithHero(0);
    JumpElementNode* pad = add<JumpElementNode>(Vec2(600, 0), Vec2(640, 0));
    hero()->dead(kDeathSpikes);
    audio.clear();
    // The death fragments bounce on level elements and reach the pad as contacts.
    EXPECT_FALSE(pad->eventBeginContact(false));
    EXPECT_EQ(audio.started(kPadSound), 0);
    EXPECT_EQ(hero()->getTale(), nullptr);
}

TEST_F(JumpArrowTest, PadShapeBodyAndPicking) {
    startWithHero(0);
    JumpElementNode* pad = add<JumpElementNode>(Vec2(500, 100), Vec2(540, 100));
    EXPECT_EQ(pad->getPosition(), Vec2(500, 100));
    EXPECT_EQ(pad->getP2(), Vec2(540, 100));
    const Size picture = Sprite::create("newThemes/elements/jump/skin1_tramplin.png")->getContentSize();
    // The touch area is taller than the picture by 20 units, which makes the flat pad easier to
    // pick.
    EXPECT_EQ(pad->getContentSize(), Size(picture.width, picture.height + 20));
    expectUnsensedBox(pad, Size(30, 10), Vec2(-20, -10));
    const Size s = pad->getContentSize();
    struct Case {
        Vec2 at;
        bool in;
    };
    // The origin is the middle of the bottom edge: x runs from minus half the width to plus half,
    // and y from 0 up to the height. The points lie one unit to either side of those limits.
    for (Case c : {Case{{0, 1}, true}, Case{{-s.width / 2 + 1, s.height - 1}, true},
                   Case{{s.width / 2 + 1, 5}, false}, Case{{0, -1}, false}, Case{{0, s.height + 1}, false}}) {
        EXPECT_EQ(touchAt(pad, c.at), c.in) << c.at.x << "," << c.at.y;
    }
    // A null touch must be answered with false and not dereferenced.
    EXPECT_FALSE(pad->touchInElement(nullptr));
}

// The longer axis decides the direction and the sign along it picks the side; a tie goes to the
// vertical. From (100, 100) to (300, 120) the spans are 200 and 20, so the arrow points right. The
// picture faces left at rotation 0, which makes up 90, right 180 and down 270.
TEST_F(JumpArrowTest, ArrowPointsFromItsFirstPointTowardsItsSecond) {
    struct Case {
        Vec2 p1, p2;
        bool up, down, left, right;
        float rotation;
    };
    const Case cases[] = {
        {{100, 100}, {100, 300}, true, false, false, false, 90},
        {{100, 300}, {100, 100}, false, true, false, false, 270},
        {{300, 100}, {100, 100}, false, false, true, false, 0},
        {{100, 100}, {300, 120}, false, false, false, true, 180},
        {{100, 100}, {200, 200}, true, false, false, false, 90},  // as wide as tall: vertical
        {{200, 200}, {100, 100}, false, true, false, false, 270}, // likewise, downwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.x << "," << c.p1.y << " -> " << c.p2.x << "," << c.p2.y);
        ArrowElementNode* arrow = makeArrow(c.p1, c.p2);
        EXPECT_EQ(arrow->getIsUp(), c.up);
        EXPECT_EQ(arrow->getIsDown(), c.down);
        EXPECT_EQ(arrow->getIsLeft(), c.left);
        EXPECT_EQ(arrow->getIsRight(), c.right);
        ASSERT_NE(arrow->getArrowNode(), nullptr);
        EXPECT_EQ(arrow->getArrowNode()->getRotation(), c.rotation);
        EXPECT_EQ(arrow->getPosition(), c.p1);
    }
    // Rebuilt with other points, only the new direction holds.
    ArrowElementNode* arrow = makeArrow({300, 100}, {100, 100});
    // The same arrow changes from left to up, so the old direction flag has to be cleared as well
    // as the new one set.
    arrow->initWithPoints({100, 100}, {100, 300});
    EXPECT_TRUE(arrow->getIsUp());
    EXPECT_FALSE(arrow->getIsLeft());
}

// Goes through a whole flight: jump from the ground, bind to the arrow, jump again in the air,
// leave the arrow, then fail to jump. The arrow sits at height 110, within reach of an ordinary
// jump.
TEST_F(JumpArrowTest, ArrowGrantsOneJumpInTheAirWhileTheHeroOverlapsIt) {
    startWithHero(0);
    ArrowElementNode* arrow = add<ArrowElementNode>(Vec2(heroMiddleX(), 110), Vec2(heroMiddleX(), 200));
    EXPECT_EQ(arrow->getName(), "arrow");
    EXPECT_EQ(arrow->getTag(), 58);
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    ASSERT_TRUE(h.stepUntil([&] { return hero()->getAccessJumpNode() == arrow; }, 40))
        << "the arrow never bound";
    ASSERT_EQ(hero()->getGroundCount(), 0);
    const float vyBefore = heroVelocity().y;
    // The hero has slowed down by now, so the full impulse checked below cannot be left over from
    // the first jump.
    EXPECT_LT(vyBefore, 600);

    hero()->resetIsJumpAfterCallJumpFunc(); // a new tap
    hero()->jump(HeroNode::kJumpImpulse);
    // The jump sets the vertical speed and does not add to it: the result is the plain impulse,
    // whatever `vyBefore` was.
    EXPECT_NEAR(heroVelocity().y, HeroNode::kJumpImpulse, 1) << "the arrow grants a jump in the air";
    EXPECT_EQ(heroVelocity().x, 0) << "an up arrow keeps the horizontal speed";
    h.step(1);
    const float vy = heroVelocity().y;
    // The flag is not cleared before this call, so it stands for a finger still down and must
    // leave the speed as it is.
    hero()->jump(HeroNode::kJumpImpulse); // the same tap held
    EXPECT_NEAR(heroVelocity().y, vy, 1) << "only once per tap";

    ASSERT_TRUE(h.stepUntil([this] { return hero()->getAccessJumpNode() == nullptr; }, 60))
        << "leaving the arrow must clear the binding";
    EXPECT_EQ(hero()->getGroundCount(), 0);
    const float vyAfter = heroVelocity().y;
    // With the flag cleared, the missing arrow is the only thing left that can refuse this jump.
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    EXPECT_NEAR(heroVelocity().y, vyAfter, 1) << "no air jump once clear of the arrow";
}

// With two overlapping arrows the newer contact takes over the binding. The older arrow's end of
// contact then arrives while the hero belongs to the other one, and it must check that before
// clearing anything.
TEST_F(JumpArrowTest, OnlyTheArrowTheHeroIsBoundToClearsTheBinding) {
    startWithHero(0);
    ArrowElementNode* first = add<ArrowElementNode>(Vec2(600, 300), Vec2(600, 400));
    ArrowElementNode* second = add<ArrowElementNode>(Vec2(610, 300), Vec2(610, 400));
    EXPECT_FALSE(first->eventBeginContact(false)) << "the hero passes through arrows";
    EXPECT_EQ(hero()->getAccessJumpNode(), first);
    EXPECT_FALSE(second->eventBeginContact(false));
    EXPECT_EQ(hero()->getAccessJumpNode(), second);
    first->eventEndContact();
    EXPECT_EQ(hero()->getAccessJumpNode(), second) << "leaving the first keeps the second bound";
    second->eventEndContact();
    EXPECT_EQ(hero()->getAccessJumpNode(), nullptr);
}

// Taking the arrow out of the level must clear the hero's pointer to it, or the next jump would
// use a node that may be gone.
TEST_F(JumpArrowTest, RemovedArrowReleasesTheHero) {
    startWithHero(0);
    ArrowElementNode* arrow = add<ArrowElementNode>(Vec2(600, 300), Vec2(600, 400));
    arrow->eventBeginContact(false);
    ASSERT_EQ(hero()->getAccessJumpNode(), arrow);
    arrow->removeFromParent();
    EXPECT_EQ(hero()->getAccessJumpNode(), nullptr);
}

TEST_F(JumpArrowTest, ArrowBodyAndPickingFollowItsPicture) {
    startWithHero(0);
    ArrowElementNode* arrow = add<ArrowElementNode>(Vec2(500, 300), Vec2(500, 400));
    // The expected size is read from the current theme's picture, so the test follows the artwork
    // instead of fixed numbers.
    const Size picture =
        Sprite::create(GameManager::shared()->getFilenameForTheme("arrow_jump.png"))->getContentSize();
    ASSERT_GT(picture.width, 0);
    EXPECT_EQ(arrow->getContentSize(), picture);
    // An offset of minus half the size centres the box on the arrow's position, the same area the
    // picking cases below use.
    expectUnsensedBox(arrow, picture, Vec2(-picture.width / 2, -picture.height / 2));
    const Size s = picture;
    struct Case {
        Vec2 at;
        bool in;
    };
    for (Case c : {Case{{0, 0}, true}, Case{{-s.width / 2 + 1, -s.height / 2 + 1}, true},
                   Case{{s.width / 2 - 1, s.height / 2 - 1}, true}, Case{{s.width / 2 + 1, 0}, false},
                   Case{{0, -s.height / 2 - 1}, false}}) {
        EXPECT_EQ(touchAt(arrow, c.at), c.in) << c.at.x << "," << c.at.y;
    }
}

// Without pictures the arrow logs a message under its own class name, but it keeps a size and a
// body and still binds to the hero.
TEST_F(JumpArrowTest, ArrowWithoutItsPicturesStillHasABody) {
    startWithHero(0);
    GameManager::shared()->setCurrentWorldIndex(4); // a world with no arrow pictures
    // Cleared just before the arrow is added, so the message found below comes from adding it.
    h.clearLog();
    ArrowElementNode* arrow = add<ArrowElementNode>(Vec2(500, 300), Vec2(500, 400));
    EXPECT_TRUE(h.logged("ArrowElementNode"));
    EXPECT_GT(arrow->getContentSize().width, 0);
    EXPECT_NE(arrow->getPhysicsBody(), nullptr);
    arrow->eventBeginContact(false);
    EXPECT_EQ(hero()->getAccessJumpNode(), arrow);
}

// Twenty particles a second that live half a second make about ten at a time. If a rebuild left
// the old stream running beside the new one, the count would settle near twenty.
TEST_F(JumpArrowTest, ParticleStreamRunsAtTwentyASecondAndIsNotDoubledByARebuild) {
    startWithHero(0);
    ArrowElementNode* arrow = add<ArrowElementNode>(Vec2(500, 300), Vec2(300, 300));
    // Fetches the arrow node anew on each call, so it stays valid after the rebuild. Particles are
    // told apart from other children by their z order of 2.
    auto particles = [&] {
        std::vector<Sprite*> out;
        for (Node* c : arrow->getArrowNode()->getChildren())
            if (c->getLocalZOrder() == 2) out.push_back(static_cast<Sprite*>(c));
        return out;
    };
    h.step(60);
    // Each lives 0.5 s, so about ten are alive at a time.
    EXPECT_NEAR(double(particles().size()), 10, 2);
    for (Sprite* p : particles()) {
        EXPECT_GE(p->getPositionY(), -20);
        EXPECT_LE(p->getPositionY(), 20);
        // This arrow points left and is therefore not rotated, so flowing along it means towards
        // negative x.
        EXPECT_LE(p->getPositionX(), 10) << "particles flow along the arrow";
    }
    arrow->initWithPoints(Vec2(500, 300), Vec2(300, 300));
    h.step(60);
    EXPECT_NEAR(double(particles().size()), 10, 2);
}

// The pulse grows to 1.3 in 6 frames and is back at 1.0 after 12. The burst lives for 30 frames
// and is looked for again at frame 32.
TEST_F(JumpArrowTest, UsedPulseScalesTheArrowAndShowsItsBurstMirroredOnlyForRightArrows) {
    startWithHero(0);
    struct Case {
        Vec2 p2;
        bool mirrored;
    };
    for (Case c : {Case{{700, 300}, true}, Case{{300, 300}, false}, Case{{500, 500}, false}}) {
        SCOPED_TRACE(testing::Message() << "towards " << c.p2.x << "," << c.p2.y);
        ArrowElementNode* arrow = add<ArrowElementNode>(Vec2(500, 300), c.p2);
        arrow->animScale();
        h.step(6);
        EXPECT_NEAR(arrow->getScale(), 1.3f, 0.01f);
        // Only this arrow's own children are searched, so arrows left in the level by earlier
        // cases do not matter.
        const auto bursts = childrenOf<SkeletonAnimation>(arrow);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->getScaleX() < 0, c.mirrored);
        EXPECT_EQ(bursts[0]->getRotation(), 0) << "the burst does not turn with the arrow";
        ASSERT_NE(bursts[0]->getCurrent(0), nullptr);
        EXPECT_EQ(bursts[0]->getCurrent(0)->animation->name, "animation");
        h.step(6);
        EXPECT_NEAR(arrow->getScale(), 1.0f, 0.01f);
        h.step(20);
        EXPECT_TRUE(childrenOf<SkeletonAnimation>(arrow).empty()) << "the burst goes after 0.5 s";
    }
}

} // namespace

namespace {

// A left arrow makes the running speed negative and a right arrow makes it positive, while an up
// arrow leaves it alone: the last case starts at -360 and stays there.
TEST_F(JumpArrowTest, JumpingWithASideArrowTurnsTheHeroAndPulsesTheArrow) {
    startWithHero(0);
    struct Case {
        Vec2 p1, p2;
        float speedBefore, speedAfter;
    };
    for (Case c : {Case{{600, 300}, {400, 300}, 360, -360}, Case{{400, 300}, {600, 300}, -360, 360},
                   Case{{500, 300}, {500, 500}, -360, -360}}) {
        ArrowElementNode* arrow = add<ArrowElementNode>(c.p1, c.p2);
        hero()->setHeroSpeed(c.speedBefore);
        // Binds the hero by hand, so it does not have to fly to the arrow.
        arrow->eventBeginContact(true);
        hero()->resetIsJumpAfterCallJumpFunc();
        hero()->jump(HeroNode::kJumpImpulse);
        EXPECT_EQ(hero()->getHeroSpeed(), c.speedAfter);
        EXPECT_EQ(hero()->getAccessJumpNode(), arrow) << "the jump keeps the binding";
        h.step(6);
        EXPECT_NEAR(arrow->getScale(), 1.3f, 0.01f) << "the arrow pulses when used";
        // The binding was made by hand and so must be ended by hand. The hero then has to land
        // before the next case, so that each one starts from the ground.
        arrow->eventEndContact();
        ASSERT_TRUE(settle());
    }
}

} // namespace
