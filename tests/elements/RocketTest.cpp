// Rocket launchers and their rockets in a real level: where they fly, how often, how they
// kill and explode, what the clip lets through, and their sounds.
#include "support/KindTestEnv.h"

#include "elements/FlyRocketNode.h"
#include "elements/RocketElementNode.h"
#include "engine/events/Event.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "play/BlockNode.h"

using namespace engine;
using playtest::Rec;

namespace {

const char* const kFlightSound = "res/sounds/new2/rocket_loop.wav";
const char* const kExplosionSound = "res/sounds/new2/rocket_explosion.mp3";

// Tests here go configuration, level, launcher, in that order: a launcher takes its tuning when it
// is created, and its firing interval counts from the moment it enters the scene.
class RocketTest : public playtest::KindTest {
  protected:
    // Replaces the configuration with a "rocket" section holding `values` (none: no section).
    void writeRocketConfig(const std::vector<std::pair<const char*, float>>& values) {
        // Must run before the launcher is created; one that already exists keeps the values it was
        // built with.
        playtest::writeConfigSection(dir, "rocket", values);
    }
    // A still hero standing on the floor of an otherwise empty level at `heroX`.
    void startWithStillHero(int heroX = 500) {
        writeLevel({{"hero", heroX, 0, heroX + 100, 0}});
        start();
        // A failed ASSERT leaves this helper but not the test that called it. The settling frames
        // are spent here, before a launcher is added, so they do not eat into its firing interval.
        ASSERT_TRUE(settle());
        hero()->setHeroSpeed(0);
    }
    // Goes through the fixture's add, so the launcher is live afterwards and fires on its own as
    // well as through addRocket(). Tests that want a single rocket set a delay far longer than
    // they run.
    RocketElementNode* addLauncher(Vec2 p1, Vec2 p2) { return add<RocketElementNode>(p1, p2); }
    // Rockets are children of the level's block, not of their launcher, so this counts those of
    // every launcher and still finds them after a launcher is removed. The pointers are not
    // retained: stepping past the end of a flight can leave them dangling, so fetch the list again
    // after each step.
    std::vector<FlyRocketNode*> rockets() {
        std::vector<FlyRocketNode*> out;
        // The tag alone justifies the static_cast, so no other kind of node placed in the block
        // may share it.
        for (Node* c : playLayer()->getBlock()->getChildren())
            if (c->getTag() == FlyRocketNode::kNodeTag) out.push_back(static_cast<FlyRocketNode*>(c));
        return out;
    }
    // Gives an empty string for a null skeleton, an idle track 0 or an entry without animation, so
    // a missing animation shows up as a name mismatch instead of a crash.
    static std::string playing(SkeletonAnimation* s) {
        const TrackEntry* e = s ? s->getCurrent(0) : nullptr;
        return e && e->animation ? e->animation->name : "";
    }
};

TEST_F(RocketTest, LauncherPointsFromItsFirstPointAndFiresThatWay) {
    // The longer side of p2 - p1 picks the axis and its sign picks the direction. (300, 400) to
    // (100, 450) is 200 wide and 50 tall, so it points left although it also rises; (350, 450)
    // ties at 50 by 50 and goes to the vertical axis.
    struct Case {
        Vec2 p1, p2;
        char flag; // u d l r
        float rotation;
        Vec2 direction;
    };
    const Case cases[] = {
        {{300, 400}, {300, 600}, 'u', 0, {0, 1}},    {{300, 400}, {300, 200}, 'd', 180, {0, -1}},
        {{300, 400}, {100, 450}, 'l', 270, {-1, 0}}, {{300, 400}, {500, 350}, 'r', 90, {1, 0}},
        {{300, 400}, {350, 450}, 'u', 0, {0, 1}}, // as wide as tall: vertical
    };
    startWithStillHero(150);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.flag) + " " + std::to_string(c.p2.x));
        RocketElementNode* launcher = addLauncher(c.p1, c.p2);
        EXPECT_EQ(launcher->getName(), "rocket");
        EXPECT_EQ(launcher->getTag(), 55);
        EXPECT_EQ(launcher->getPhysicsBody(), nullptr) << "the launcher itself is harmless";
        EXPECT_EQ(launcher->getPosition(), c.p1);
        EXPECT_EQ(launcher->getP2() - launcher->getP1(), c.p2 - c.p1);
        // Joins the letters of all the flags that are set, so a second flag set by mistake fails
        // just as a missing one does.
        EXPECT_EQ(std::string() + (launcher->getIsUp() ? "u" : "") + (launcher->getIsDown() ? "d" : "") +
                      (launcher->getIsLeft() ? "l" : "") + (launcher->getIsRight() ? "r" : ""),
                  std::string(1, c.flag));
        ASSERT_EQ(launcher->getChildrenCount(), 2u) << "glow and pad";
        for (Node* art : launcher->getChildren())
            EXPECT_EQ(art->getRotation(), c.rotation);
        const Size pad = launcher->getChildren().at(1)->getContentSize();
        // The size comes from the pad's unrotated art plus 20 units of height. It is the same for
        // all orientations and does not grow with the distance between the two points.
        EXPECT_EQ(launcher->getContentSize(), Size(pad.width, pad.height + 20));

        FlyRocketNode* rocket = launcher->addRocket();
        ASSERT_NE(rocket, nullptr);
        EXPECT_EQ(rocket->getParent(), playLayer()->getBlock());
        EXPECT_EQ(rocket->getLocalZOrder(), 19);
        EXPECT_EQ(rocket->getTag(), 56);
        EXPECT_EQ(rocket->getRotation(), c.rotation);
        EXPECT_EQ(rocket->getPointAngle(), c.direction);
        // The launch point is stored apart from the position because the rocket moves away from it
        // while the clip stays tied to it.
        EXPECT_EQ(rocket->getStarPosition(), c.p1);
        expectUnsensedBox(rocket, Size(30, 30), Vec2::ZERO);
        launcher->removeFromParent();
    }
}

TEST_F(RocketTest, RocketFliesTwoThousandUnitsThroughEverythingThenGoes) {
    // The delay of 100 s keeps the launcher's own rockets out of this test. A flight lasts 5 /
    // speedRocket seconds, here 2.5 s or 150 frames, so the rocket covers 2000 / 150 = 13.3 units
    // a frame.
    writeRocketConfig({{"delayAddRocket", 100}, {"speedRocket", 2}}); // 2.5 s a flight
    // A wall of blocks across the path, and the side wall at 920.
    writeLevel({{"rect", 400, 480, 440, 560}, {"hero", 150, 0, 250, 0}});
    start();
    ASSERT_TRUE(settle());
    hero()->setHeroSpeed(0);
    RocketElementNode* launcher = addLauncher({100, 500}, {300, 500});
    FlyRocketNode* rocket = launcher->addRocket();
    ASSERT_NE(rocket, nullptr);
    // The end of the flight takes the rocket out of the block, which would drop the last
    // reference; the extra one lets the final position and the null parent still be read.
    rocket->retain();
    h.step(75); // half way
    EXPECT_NEAR(rocket->getPositionX(), 1100, 1);
    EXPECT_EQ(rocket->getPositionY(), 500);
    EXPECT_FALSE(rocket->getIsExploded());
    // Frame 149 of 150: one frame's travel is left, so x is 2100 - 13.3 = 2086.7 and the rocket
    // must still have a parent.
    h.step(74);
    EXPECT_NEAR(rocket->getPositionX(), 2100 - 2000.f / 150, 0.1f) << "past the blocks and the side wall";
    EXPECT_NE(rocket->getParent(), nullptr);
    h.step(1);
    EXPECT_EQ(rocket->getPositionX(), 2100);
    EXPECT_EQ(rocket->getParent(), nullptr) << "removed at the end of its flight";
    EXPECT_FALSE(hero()->getIsDead());
    rocket->release();
}

TEST_F(RocketTest, LauncherFiresAtItsIntervalFromEnteringTheScene) {
    writeRocketConfig({{"delayAddRocket", 1.5f}, {"speedRocket", 2}});
    startWithStillHero(150);
    addLauncher({100, 500}, {300, 500});
    // Launched at 1.5 s, 3.0 s, 4.5 s ...; each flies 2.5 s.
    struct Probe {
        // Counted from the moment the launcher is added; the loop steps by the difference between
        // neighbouring probes, so they must be in rising order.
        int frame;
        std::size_t inFlight;
    };
    int stepped = 0;
    // Launches fall on frames 90, 180 and 270 and each flight lasts 150 frames, so the first
    // rocket goes at 240 and the second at 330. Frames 239 and 241 sit on either side of the first
    // removal; at 330 just the third rocket is left.
    for (Probe p : {Probe{89, 0}, Probe{90, 1}, Probe{179, 1}, Probe{180, 2}, Probe{239, 2}, Probe{241, 1},
                    Probe{270, 2}, Probe{329, 2}, Probe{330, 1}}) {
        h.step(p.frame - stepped);
        stepped = p.frame;
        EXPECT_EQ(rockets().size(), p.inFlight) << "frame " << p.frame;
    }
}

TEST_F(RocketTest, MissingTuningFallsBackToTheShippedValues) {
    struct Case {
        std::vector<std::pair<const char*, float>> values;
        float delay, speed;
        bool warned;
    };
    // A missing section and values of zero or below both lead to the defaults. The last case shows
    // that usable values are taken as they are and without a warning.
    const Case cases[] = {
        {{}, 2.5f, 1.5f, true},
        {{{"delayAddRocket", 0}, {"speedRocket", -1}}, 2.5f, 1.5f, true},
        {{{"delayAddRocket", 0.75f}, {"speedRocket", 3}}, 0.75f, 3, false},
    };
    for (const Case& c : cases) {
        writeRocketConfig(c.values);
        // Cleared for each case, or the warning from an earlier one would still be found in the
        // case that expects none.
        h.clearLog();
        auto* launcher = createWithInit<RocketElementNode>();
        ASSERT_NE(launcher, nullptr);
        EXPECT_EQ(launcher->getDelayAddRocket(), c.delay);
        EXPECT_EQ(launcher->getSpeedRocket(), c.speed);
        EXPECT_EQ(h.logged("rocket/speedRocket"), c.warned);
    }
}

TEST_F(RocketTest, RocketThatMeetsTheHeroExplodesInPlaceKillsItAndGoes) {
    audio.clear();
    startWithStillHero(500);
    const Vec2 heroAt = hero()->getPosition();
    // Placed 15 units above the hero's position so that the level flight meets the hero's box.
    // From x 100 at 10 units a frame, the rocket needs about 39 frames to reach a hero at 500,
    // well inside the 90 allowed.
    RocketElementNode* launcher = addLauncher({100, heroAt.y + 15}, {300, heroAt.y + 15});
    FlyRocketNode* rocket = launcher->addRocket();
    ASSERT_NE(rocket, nullptr);
    rocket->retain();
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getIsDead(); }, 90));
    EXPECT_EQ(hero()->getDeathKind(), kDeathRocket);
    EXPECT_TRUE(rocket->getIsExploded());
    // The rocket's box is 30 wide and centred on it, so its nose is 15 ahead of its position and
    // touches the hero's left edge at heroAt.x - 15. Contact is noticed once a frame, so the
    // rocket may be up to one step of 10 units further on.
    EXPECT_NEAR(rocket->getPositionX(), heroAt.x - 15, 11) << "the boxes just met (10 units a frame)";
    EXPECT_EQ(audio.started(kExplosionSound), 1);
    EXPECT_EQ(audio.started(playtest::kDeathSound), 1) << "the rocket death bursts the hero";
    EXPECT_EQ(rocket->getSkeleton()->getScale(), 1.5f);
    EXPECT_EQ(playing(rocket->getSkeleton()), "Effect");

    const Vec2 impact = rocket->getPosition();
    // Called by hand because contacts can repeat during the second in which the exploded rocket is
    // still in the level. The sound count must stay at 1.
    EXPECT_TRUE(rocket->eventBeginContact(false)) << "a second touch changes nothing";
    EXPECT_EQ(audio.started(kExplosionSound), 1);
    h.step(59);
    EXPECT_EQ(rocket->getPosition(), impact) << "the flight stopped";
    EXPECT_NE(rocket->getParent(), nullptr);
    h.step(1);
    EXPECT_EQ(rocket->getParent(), nullptr) << "gone 1.0 s after the explosion";
    rocket->release();

    // The launcher's own next rocket (2.5 s after it was placed) flies through the place of
    // death and the debris lying there.
    ASSERT_TRUE(h.stepUntil([this] { return !rockets().empty(); }, 120));
    FlyRocketNode* later = rockets().front();
    // 60 frames at 10 units carry it from 100 to about 700, well beyond the body at 500.
    h.step(60);
    EXPECT_FALSE(later->getIsExploded());
    EXPECT_GT(later->getPositionX(), 600);
    EXPECT_EQ(audio.started(kExplosionSound), 1);
}

TEST_F(RocketTest, ExplosionArtTurnsUprightOnlyForLeftFlyingRockets) {
    struct Case {
        Vec2 p2;
        // Expected after the explosion. The skeleton's angle adds to the rocket's own: a
        // right-flying rocket has 90 - 90 = 0, while a left-flying one has 270 - 90 = 180, upside
        // down, until the skeleton is set to 90 and the sum becomes 360.
        float skeletonRotation;
    };
    startWithStillHero(150);
    for (Case c :
         {Case{{500, 700}, -90}, Case{{300, 500}, 90}, Case{{700, 500}, -90}, Case{{500, 300}, -90}}) {
        SCOPED_TRACE(c.p2.x);
        RocketElementNode* launcher = addLauncher({500, 500}, c.p2);
        FlyRocketNode* rocket = launcher->addRocket();
        ASSERT_NE(rocket->getSkeleton(), nullptr);
        EXPECT_EQ(rocket->getSkeleton()->getRotation(), -90);
        EXPECT_EQ(playing(rocket->getSkeleton()), "Idle");
        // Calls the contact directly, so no flight or collision is needed and the hero may stand
        // anywhere.
        rocket->eventBeginContact(false);
        EXPECT_TRUE(rocket->getIsExploded());
        EXPECT_EQ(rocket->getSkeleton()->getRotation(), c.skeletonRotation);
        launcher->removeFromParent();
        rocket->removeFromParent();
        hero()->setIsDead(false); // a rocket only explodes on a living hero
    }
}

TEST_F(RocketTest, RocketIgnoresTouchesOnceTheHeroIsDead) {
    startWithStillHero(150);
    hero()->dead(kDeathSpikes);
    audio.clear();
    FlyRocketNode* rocket = addLauncher({500, 500}, {700, 500})->addRocket();
    // The return value is true here as well as for a rocket that explodes, so it cannot tell the
    // two apart; the exploded flag does.
    EXPECT_TRUE(rocket->eventBeginContact(false));
    EXPECT_FALSE(rocket->getIsExploded()) << "death fragments do not set it off";
    EXPECT_EQ(audio.started(kExplosionSound), 0);
    EXPECT_EQ(hero()->getDeathKind(), kDeathSpikes);
}

TEST_F(RocketTest, ClipStartsJustPastTheLaunchPoint) {
    h.run(Scene::createWithPhysics());
    Node* block = Node::create();
    block->setPosition(Vec2(20, -200)); // the launch point is converted to the world like the rocket
    h.runningScene()->addChild(block);
    struct Case {
        Vec2 angle;
        // The near edge lies 46 units past the launch point in the direction of flight: 120 + 46 =
        // 166 to the right, and 120 - 3046 + 3000 = 74 to the left, which is 120 - 46. Across the
        // flight the clip begins 1500 below or left of the launch point.
        Rect clip;
    };
    // Launch at (100, 500) in the block, (120, 300) in the world; the rocket now at (400, 500).
    const Case cases[] = {
        {{1, 0}, {166, 300 - 1500, 3000, 3000}},
        {{-1, 0}, {120 - 3046, 300 - 1500, 3000, 6000}},
        {{0, 1}, {120 - 1500, 346, 3000, 3000}},
        {{0, -1}, {120 - 1500, 300 - 3046, 3000, 3000}},
        {{0, 0}, Rect::ZERO},
    };
    for (const Case& c : cases) {
        FlyRocketNode* rocket = FlyRocketNode::create();
        rocket->setStarPosition(Vec2(100, 500));
        // Moved away from the launch point in the horizontal cases, so a clip measured from the
        // current position would miss the expected numbers.
        rocket->setPosition(Vec2(c.angle.x == 0 ? 100 : 400, 500));
        rocket->setPointAngle(c.angle);
        block->addChild(rocket);
        EXPECT_EQ(rocket->getClipRect(), c.clip) << c.angle.x << "," << c.angle.y;
        rocket->removeFromParent();
    }
}

TEST_F(RocketTest, RocketIsDrawnOnlyPastItsCutLine) {
    h.run(Scene::createWithPhysics());
    SoftwareRenderTarget target(400, 200);
    ASSERT_TRUE(target.isValid());
    target.setClearColor(Color4B::BLACK);
    Node* block = Node::create();
    FlyRocketNode* rocket = FlyRocketNode::create();
    ASSERT_NE(rocket->getSkeleton(), nullptr);
    // The block stays at the origin, so block and world coordinates agree and the cut falls at x
    // 100 + 46 = 146.
    rocket->setStarPosition(Vec2(100, 100));
    rocket->setPointAngle(Vec2(1, 0));
    rocket->setRotation(90);
    block->addChild(rocket);
    h.runningScene()->addChild(block);
    // Lit pixels in the columns [x0, x1).
    auto litColumns = [&](int x0, int x1) {
        int lit = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 200; ++y) {
                Color4B p = target.pixelAt(x, y);
                // The target is cleared to black, so a pixel with any colour in it was drawn by
                // the rocket. Alpha is left out, as the opaque background would count too.
                lit += (p.r | p.g | p.b) != 0;
            }
        return lit;
    };
    struct Case {
        float x;
        bool seen;
    };
    // At 100 the whole rocket is still behind the cut, at 146 the cut runs through its middle, and
    // at 250 it is well past it.
    for (Case c : {Case{100, false}, Case{146, true}, Case{250, true}}) {
        rocket->setPosition(Vec2(c.x, 100));
        target.drawNode(block);
        EXPECT_EQ(litColumns(0, 146), 0) << "nothing left of the cut, rocket at " << c.x;
        EXPECT_EQ(litColumns(146, 400) > 0, c.seen) << "rocket at " << c.x;
    }
    // The rocket is still at 250, where it was just visible, so the zero direction and its empty
    // clip are what hide it.
    rocket->setPointAngle(Vec2::ZERO);
    target.drawNode(block);
    EXPECT_EQ(litColumns(0, 400), 0) << "a rocket without a direction draws nothing";
}

TEST_F(RocketTest, FlightSoundPlaysPerRocketAndStopsWithIt) {
    writeRocketConfig({{"delayAddRocket", 100}, {"speedRocket", 5}}); // 1 s a flight
    startWithStillHero(150);
    RocketElementNode* launcher = addLauncher({100, 500}, {300, 500});
    // Cleared after the level has started, so the single start expected below belongs to the
    // rocket.
    audio.clear();
    launcher->addRocket();
    auto starts = audio.rec->callsOf(playtest::RecordedAudio::Op::StartEffect);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].file, kFlightSound);
    EXPECT_TRUE(starts[0].loop);
    h.step(4);
    auto volumes = audio.rec->callsOf(playtest::RecordedAudio::Op::SetVolume);
    ASSERT_FALSE(volumes.empty());
    // The volume follows the difference in height between hero and rocket, not how far the rocket
    // has flown. A level flight at y 500 therefore keeps the same volume throughout.
    EXPECT_NEAR(volumes.back().volume, BaseElementNode::volumeForDistance(hero()->getPositionY(), 500),
                0.01f);
    h.step(60);
    ASSERT_TRUE(rockets().empty());
    auto stops = audio.rec->callsOf(playtest::RecordedAudio::Op::StopVoice);
    ASSERT_EQ(stops.size(), 1u);
    // Matching the voice proves that the rocket stopped its own sound and not just some other one.
    EXPECT_EQ(stops[0].voice, starts[0].voice);
}

TEST_F(RocketTest, TouchAreaIsTheSquareAroundTheLaunchPoint) {
    startWithStillHero(150);
    RocketElementNode* launcher = addLauncher({400, 300}, {400, 500});
    const Vec2 world = launcher->convertToWorldSpace(Vec2::ZERO);
    struct Case {
        Vec2 at;
        bool inside;
    };
    // The half side is 30 and the corner at (-30, 30) still counts. The point (0, 40) lies in the
    // firing direction, which shows that the area does not stretch towards p2.
    for (Case c : {Case{{0, 0}, true}, Case{{-30, 30}, true}, Case{{29, -29}, true}, Case{{31, 0}, false},
                   Case{{0, -31}, false}, Case{{0, 40}, false}}) {
        Touch* touch = Touch::create(0, world + c.at);
        EXPECT_EQ(launcher->touchInElement(touch), c.inside) << c.at.x << "," << c.at.y;
    }
}

} // namespace
