// The fire platform: heat that rises per frame under a standing hero, shows on the hero's
// burn overlay, burns it at full heat and falls again once the hero has left.
#include "support/KindTestHelpers.h"
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "elements/FirePlatformElementNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "play/BlockNode.h"

#include <optional>

using namespace engine;
using playtest::Rec;
using Op = playtest::RecordedAudio::Op;

namespace {

// Runs fire platforms against a motionless hero and follows the heat frame by frame. The rate is
// written first, then the level is started and a platform added. Apart from the last test, which
// uses a real landing, contacts are made by calling the begin and end handlers while the hero
// stands far away. Results are read in three places: the platform's heat, the opacity of the
// hero's burn overlay, and the voices noted by the audio recorder.
constexpr const char* kHeatSound = "res/sounds/new/heat.mp3";

class FirePlatformTest : public playtest::PlayTest {
  protected:
    void writeRate(std::optional<float> speedHotCold) {
        playtest::writeConfigValue(dir, "firePlatform", "speedHotCold", speedHotCold);
    }
    // A still hero standing on the floor, far from where the tests put platforms.
    void startWithStillHero() {
        writeLevel({{"hero", 700, 0, 800, 0}});
        start();
        ASSERT_NE(hero(), nullptr);
        ASSERT_TRUE(settle());
        // The speed is cleared only after the hero has settled, and it then stays near x = 700,
        // where the platforms, ending at x = 300, cannot touch it.
        hero()->setHeroSpeed(0);
    }
    // The points shape the platform before it joins the block, and it runs only once it is a child
    // there.
    FirePlatformElementNode* addPlatform(Vec2 p1, Vec2 p2) {
        auto* fire = createWithInit<FirePlatformElementNode>();
        fire->setNeedFlip(false);
        fire->initWithPoints(p1, p2);
        playLayer()->getBlock()->addChild(fire, 10);
        fire->run();
        return fire;
    }
    // The hero's burn overlay (a child of its skin).
    Sprite* burnOverlay() {
        for (Node* n : hero()->getHeroSprite()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n);
                s && s->getTexture() && s->getTexture()->getPath().find("hero_burning") != std::string::npos)
                return s;
        return nullptr;
    }
    int heatStarts() { return audio.started(kHeatSound); }
    bool stopped(int voice) {
        for (const auto& c : audio.rec->callsOf(Op::StopVoice))
            if (c.voice == voice) return true;
        return false;
    }
    // Later starts overwrite earlier ones, so this is the voice of the newest heat loop, or -1 if
    // none has started. A test has to fetch it before a second loop begins if it wants the first.
    int lastHeatVoice() {
        int v = -1;
        for (const auto& c : audio.rec->callsOf(Op::StartEffect))
            if (c.file == kHeatSound) v = c.voice;
        return v;
    }

    playtest::RecordedAudio audio;
};

TEST_F(FirePlatformTest, LooksAndBodyFollowTheRecordAndTheEditorsResize) {
    writeRate(4);
    startWithStillHero();
    FirePlatformElementNode* fire = addPlatform(Vec2(300, 140), Vec2(100, 100));
    EXPECT_EQ(fire->getName(), "firePlatform");
    EXPECT_EQ(fire->getTag(), 52);
    EXPECT_FLOAT_EQ(fire->getSpeedHotCold(), 4);
    EXPECT_FALSE(fire->getIsHeating());
    EXPECT_EQ(fire->getPosition(), Vec2(100, 100));

    Sprite* bg = fire->getBgSprite();
    Scale9Sprite* cold = fire->getColdSprite();
    Scale9Sprite* hot = fire->getHotSprite();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(cold, nullptr);
    ASSERT_NE(hot, nullptr);
    const auto& kids = fire->getChildren();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids.at(0), bg);
    EXPECT_EQ(kids.at(1), cold);
    EXPECT_EQ(kids.at(2), hot) << "the hot face is drawn over the cold one";
    // At opacity 0 the hot face is invisible, so a cold platform shows only the face beneath it.
    EXPECT_EQ(hot->getOpacity(), 0);

    PhysicsBody* firstBody = nullptr;
    // The first pass checks the platform as built from its points, the second the same object
    // after a resize; the width of 200 tells them apart.
    for (Size size : {Size(200, 40), Size(90, 60)}) {
        SCOPED_TRACE(size.width);
        if (size.width != 200) fire->setContentSize(size);
        EXPECT_EQ(fire->getContentSize(), size);
        EXPECT_EQ(fire->getP2() - fire->getP1(), Vec2(size.width, size.height));
        EXPECT_EQ(fire->getBgSprite(), bg) << "the looks are kept";
        EXPECT_EQ(bg->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(bg->getPosition(), Vec2(0, size.height / 2));
        EXPECT_FLOAT_EQ(bg->getContentSize().width * bg->getScaleX(), size.width);
        // The background is 20 taller than the platform and centred on it, so it sticks out 10
        // above and below: at height 40 it spans -10 to 50.
        EXPECT_FLOAT_EQ(bg->getContentSize().height * bg->getScaleY(), size.height + 20);
        EXPECT_EQ(cold->getContentSize(), size);
        EXPECT_EQ(hot->getContentSize(), size);
        EXPECT_EQ(cold->getAnchorPoint(), Vec2::ZERO);
        EXPECT_EQ(hot->getAnchorPoint(), Vec2::ZERO);
        PhysicsBody* body = fire->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        // On the first pass there is no earlier body and this only repeats the null check; the
        // second pass makes the real comparison.
        EXPECT_NE(body, firstBody) << "a new body for every size";
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getTag(), kElementBodyTag);
        EXPECT_EQ(body->getCategoryBitmask(), -1) << "sensed: it is ground for the hero";
        firstBody = body;
    }
}

TEST_F(FirePlatformTest, HeatRisesPerFrameOnTheHeroAndFullHeatBurnsIt) {
    struct Case {
        float rate;
        int lastBelowFull; // the last heat shown before 255
        int framesToDie;
    };
    // Heat is cut to a whole number each frame. Rate 5 reaches 255 exactly on frame 51. Rate 6
    // shows 252 on frame 42, and the next step, 258, is held at 255. Rate 4.5 gains only 4 a
    // frame, because the half is lost each time: 63 * 4 = 252, then 256.5 is held at 255 on frame
    // 64.
    for (const Case& c : {Case{5, 250, 51}, Case{6, 252, 43}, Case{4.5f, 252, 64}}) {
        SCOPED_TRACE(c.rate);
        writeRate(c.rate);
        startWithStillHero();
        FirePlatformElementNode* fire = addPlatform(Vec2(100, 300), Vec2(300, 340));
        Sprite* burn = burnOverlay();
        ASSERT_NE(burn, nullptr);
        audio.clear();

        EXPECT_TRUE(fire->eventBeginContact(true));
        EXPECT_TRUE(fire->getIsHeating());
        EXPECT_EQ(heatStarts(), 1);
        EXPECT_TRUE(audio.rec->callsOf(Op::StartEffect).at(0).loop);
        int frames = 0, previous = 0;
        // The limit of 300 frames ends the loop if the hero never dies.
        while (!hero()->getIsDead() && frames < 300) {
            h.step(1);
            ++frames;
            // On the frame of death the overlay is already out while the heat is 255, so the
            // comparisons below no longer apply.
            if (hero()->getIsDead()) break;
            EXPECT_EQ(burn->getOpacity(), fire->getHeat()) << "the hero shows the platform's heat";
            EXPECT_EQ(fire->getHeat(), int(previous + c.rate)) << "frame " << frames;
            previous = fire->getHeat();
        }
        EXPECT_EQ(frames, c.framesToDie);
        EXPECT_EQ(previous, c.lastBelowFull);
        EXPECT_EQ(fire->getHeat(), 255);
        EXPECT_EQ(hero()->getDeathKind(), kDeathFire);
        EXPECT_EQ(burn->getOpacity(), 0) << "death puts the hero's fire out";
        EXPECT_EQ(heatStarts(), 1) << "one loop for the whole stay";
    }
}

TEST_F(FirePlatformTest, LeavingCoolsThePlatformAndComingBackResumesFromItsHeat) {
    writeRate(5);
    startWithStillHero();
    FirePlatformElementNode* fire = addPlatform(Vec2(100, 300), Vec2(300, 340));
    Sprite* burn = burnOverlay();
    ASSERT_NE(burn, nullptr);
    audio.clear();

    fire->eventBeginContact(true);
    fire->eventBeginContact(true); // the hero's other shape landing too
    EXPECT_EQ(heatStarts(), 1);
    const int voice = lastHeatVoice();
    // At rate 5, 20 frames heat to 100, 6 frames of cooling leave 70, and 2 more frames of heating
    // give 80.
    h.step(20);
    EXPECT_EQ(fire->getHeat(), 100);

    // Any shape leaving: the hero's burn goes out and the sound stops at once.
    fire->eventEndContact();
    EXPECT_FALSE(fire->getIsHeating());
    EXPECT_EQ(burn->getOpacity(), 0);
    EXPECT_TRUE(stopped(voice));
    h.step(6);
    EXPECT_EQ(fire->getHeat(), 70);
    EXPECT_EQ(burn->getOpacity(), 0) << "cooling tells the hero nothing";

    // A short hop: back on a warm platform the heat carries on from where it fell to.
    fire->eventBeginContact(true);
    // Coming back starts a new loop instead of reviving the stopped voice, so the count goes up to
    // 2.
    EXPECT_EQ(heatStarts(), 2);
    h.step(2);
    EXPECT_EQ(fire->getHeat(), 80);
    EXPECT_EQ(burn->getOpacity(), 80);
    fire->eventEndContact();
    // 80 is gone after 16 frames at 5 each; the remaining 14 show that the heat does not fall
    // below 0.
    h.step(30);
    EXPECT_EQ(fire->getHeat(), 0) << "cooling stops at cold";
    EXPECT_FALSE(hero()->getIsDead());
}

TEST_F(FirePlatformTest, MidAirTouchDoesNotHeatAndAMissingRateNeverHeats) {
    writeRate(std::nullopt);
    startWithStillHero();
    FirePlatformElementNode* fire = addPlatform(Vec2(100, 300), Vec2(300, 340));
    Sprite* burn = burnOverlay();
    ASSERT_NE(burn, nullptr);
    audio.clear();

    EXPECT_TRUE(fire->eventBeginContact(false)) << "solid, but only a landing heats";
    EXPECT_FALSE(fire->getIsHeating());
    EXPECT_EQ(heatStarts(), 0);

    EXPECT_FLOAT_EQ(fire->getSpeedHotCold(), 0);
    fire->eventBeginContact(true);
    EXPECT_EQ(heatStarts(), 1) << "the heat sound loops even on a platform that cannot heat";
    const int voice = lastHeatVoice();
    // With a rate of 0 the heat stays at 0 however long the contact lasts, and the loop ends only
    // with the contact.
    h.step(120);
    EXPECT_EQ(fire->getHeat(), 0);
    EXPECT_EQ(burn->getOpacity(), 0);
    EXPECT_FALSE(hero()->getIsDead());
    EXPECT_FALSE(stopped(voice));
    fire->eventEndContact();
    EXPECT_TRUE(stopped(voice));
}

TEST_F(FirePlatformTest, HeroLandingOnAPlatformBurnsAndTheHeatSoundEnds) {
    writeRate(4);
    writeLevel({{"hero", 200, 200, 300, 200}});
    start();
    ASSERT_NE(hero(), nullptr);
    hero()->setHeroSpeed(0);
    // The platform is added before the hero settles, so the drop from y = 200 ends on its top at
    // 140 instead of on the floor.
    FirePlatformElementNode* fire = addPlatform(Vec2(100, 100), Vec2(400, 140));
    audio.clear();
    ASSERT_TRUE(settle());
    h.step(1);
    EXPECT_TRUE(fire->getIsHeating());
    EXPECT_EQ(heatStarts(), 1);
    const int voice = lastHeatVoice();

    // At rate 4, 63 frames give 252 and the 64th fills the heat, so 90 frames are enough.
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getIsDead(); }, 90));
    EXPECT_EQ(hero()->getDeathKind(), kDeathFire);
    EXPECT_EQ(fire->getHeat(), 255);
    h.step(10);
    EXPECT_TRUE(stopped(voice)) << "the heat sound must not outlive the burnt hero";
}

} // namespace
