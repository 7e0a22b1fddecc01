// The lightning: its lamps, the spark that shuttles between them and kills with the electro
// death, the spark's hum, its configured speed, and the editor's picking and dragging.
#include "support/KindTestEnv.h"

#include "elements/LightningElementNode.h"
#include "elements/MidLightningNode.h"
#include "engine/events/Event.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Sprite.h"
#include "play/BlockNode.h"

#include <cmath>
#include <optional>

using namespace engine;
using playtest::Rec;

namespace {

// Checks the lightning from its two lamps to the spark that travels between them. The spark is a
// separate node that the lightning adds to the block after it has joined the block itself, so
// tests step one frame before asking for it. From then on the lightning answers for the spark:
// rebuilding replaces it, and removal takes it away together with its looping sound. Configured
// speed is read when a lightning is created, so the speed is written before that.
class LightningTest : public playtest::KindTest {
  protected:
    // Replaces the configuration with a "lightning" section holding `speedMove` (none: no key).
    void writeSpeedMove(std::optional<float> speedMove) {
        playtest::writeConfigValue(dir, "lightning", "speedMove", speedMove);
    }
    LightningElementNode* add(Vec2 p1, Vec2 p2) { return KindTest::add<LightningElementNode>(p1, p2); }
    // Searches the block and not the lightning, because the spark is the lightning's sibling.
    std::vector<MidLightningNode*> sparks() {
        std::vector<MidLightningNode*> out;
        for (Node* c : playLayer()->getBlock()->getChildren())
            if (auto* m = dynamic_cast<MidLightningNode*>(c)) out.push_back(m);
        return out;
    }
    static bool touchAt(LightningElementNode* l, Vec2 local) {
        return l->touchInElement(Touch::create(0, l->convertToWorldSpace(local)));
    }
    static void expectAt(Node* n, Vec2 want, const char* what) {
        EXPECT_NEAR(n->getPositionX(), want.x, 0.5f) << what;
        EXPECT_NEAR(n->getPositionY(), want.y, 0.5f) << what;
    }
    // Rounded up, so that a leg ending partway through a frame is counted as finished.
    static int frames(float seconds) { return int(std::ceil(seconds * 60)); }
    // Counts looping starts only, and any file with this prefix, so the result does not depend on
    // which variant was chosen.
    int electricStarts() const {
        int n = 0;
        for (const auto& c : audio.rec->callsOf(playtest::RecordedAudio::Op::StartEffect))
            n += c.file.find("res/sounds/new/electric_") == 0 && c.loop;
        return n;
    }
};

// Lamp A sits at the element's origin and lamp B at the opposite corner. The spark's path is
// shortened by 20 at both ends in y, whatever the direction: (480, 100) to (480, 400) gives a path
// from 120 to 380, and a level line at 200 gives one from (100, 220) to (500, 180).
TEST_F(LightningTest, LampsSitAtOppositeCornersAndTheSparkShuttlesBetweenThem) {
    struct Case {
        Vec2 p1, p2;
        Vec2 origin, lampB, start, end;
    };
    const Case cases[] = {
        {{480, 100}, {480, 400}, {480, 100}, {0, 300}, {480, 120}, {480, 380}},
        {{480, 400}, {480, 100}, {480, 100}, {0, 300}, {480, 120}, {480, 380}}, // points in either order
        {{100, 200}, {500, 200}, {100, 200}, {400, 0}, {100, 220}, {500, 180}}, // horizontal
    };
    startWithHero(0, 850);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p1.y) + " -> " + std::to_string(c.p2.y) + ", x " +
                     std::to_string(c.p2.x));
        LightningElementNode* l = add(c.p1, c.p2);
        EXPECT_EQ(l->getName(), "lightning");
        EXPECT_EQ(l->getTag(), 59);
        EXPECT_EQ(l->getPhysicsBody(), nullptr) << "the lamps are harmless";
        EXPECT_EQ(l->getPosition(), c.origin);
        ASSERT_NE(l->getLampA(), nullptr);
        ASSERT_NE(l->getLampB(), nullptr);
        EXPECT_EQ(l->getLampA()->getPosition(), Vec2::ZERO);
        EXPECT_EQ(l->getLampA()->getRotation(), 0);
        EXPECT_EQ(l->getLampB()->getPosition(), c.lampB);
        EXPECT_EQ(l->getLampB()->getRotation(), 180) << "lamp B hangs upside down";
        EXPECT_EQ(l->getContentSize(), l->getLampA()->getContentSize());
        EXPECT_EQ(l->getLampA()->getChildrenCount(), 2u) << "two sparkles per lamp";
        EXPECT_EQ(l->getMidNode(), nullptr) << "the spark comes once the lightning is in its block";

        h.step(1);
        MidLightningNode* spark = l->getMidNode();
        ASSERT_NE(spark, nullptr);
        EXPECT_EQ(spark->getParent(), playLayer()->getBlock());
        expectAt(spark, c.start, "starts 20 past lamp A");

        // Taken from the lightning itself, so the test holds for whatever speed the configuration
        // gives.
        const int leg = frames(l->getLegTime());
        h.step(leg);
        expectAt(spark, c.end, "one leg later: 20 short of lamp B");
        EXPECT_EQ(spark->getScaleY(), -1) << "turned over at the end";
        h.step(leg);
        expectAt(spark, c.start, "and back");
        EXPECT_EQ(spark->getScaleY(), 1);
        // Removes this case's spark before the next lightning is added.
        l->removeFromParent();
    }
}

// The offset of -15 is half the box's 30, which puts the box's middle on the spark's position. The
// body is static: it is moved along with the node and not by forces.
TEST_F(LightningTest, SparkBodyIsAnUnsensedBoxCentredOnIt) {
    h.run(Scene::createWithPhysics());
    MidLightningNode* spark = MidLightningNode::create();
    ASSERT_NE(spark, nullptr);
    PhysicsBody* body = spark->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_EQ(body->getTag(), kElementBodyTag);
    EXPECT_EQ(body->getCategoryBitmask(), 1);
    EXPECT_EQ(body->getCollisionBitmask(), 8);
    EXPECT_EQ(body->getContactTestBitmask(), -1);
    ASSERT_EQ(body->getShapes().size(), 1u);
    EXPECT_EQ(body->getFirstShape()->getSize(), Size(30, 30));
    EXPECT_EQ(body->getFirstShape()->getOffset(), Vec2(-15, -15)) << "from the content centre to the origin";
    EXPECT_EQ(spark->getContentSize(), Size(30, 30));
}

// A leg takes 3 seconds divided by the configured factor, so 1.5 gives 2 s. Zero, negative and
// missing values fall back to a factor of 1 and log a message naming the key, which also keeps
// zero out of the division.
TEST_F(LightningTest, LegTimeFollowsTheConfiguredSpeed) {
    struct Case {
        std::optional<float> speedMove;
        float leg;
        bool warned;
    };
    for (Case c : {Case{1.f, 3.f, false}, Case{3.f, 1.f, false}, Case{1.5f, 2.f, false},
                   // Without a usable speed the spark must still move, at the neutral factor.
                   Case{0.f, 3.f, true}, Case{-2.f, 3.f, true}, Case{std::nullopt, 3.f, true}}) {
        SCOPED_TRACE(c.speedMove ? std::to_string(*c.speedMove) : "missing");
        writeSpeedMove(c.speedMove);
        h.clearLog();
        auto* l = createWithInit<LightningElementNode>();
        EXPECT_FLOAT_EQ(l->getLegTime(), c.leg);
        EXPECT_EQ(h.logged("speedMove"), c.warned);
    }

    writeSpeedMove(3.f);
    startWithHero(0, 850);
    LightningElementNode* l = add({480, 100}, {480, 400});
    h.step(1);
    ASSERT_NE(l->getMidNode(), nullptr);
    h.step(30);
    // With a leg of one second, 30 frames are half the way: the middle of 120 and 380 is 250.
    expectAt(l->getMidNode(), {480, 250}, "halfway after half a second");
    h.step(30);
    expectAt(l->getMidNode(), {480, 380}, "at the far end after one second");
}

TEST_F(LightningTest, SparkKillsWithTheElectroDeathWhileTheLampsAreHarmless) {
    writeSpeedMove(1.5f); // 2 s a leg
    startWithHero(360, 200);
    // The hero runs through lamp A while the spark is far up the way.
    add({600, 10}, {600, 1400});
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getPositionX() > 660; }, 90));
    EXPECT_FALSE(hero()->getIsDead());

    // A spark that sweeps into a still hero.
    hero()->setHeroSpeed(0);
    h.step(1);
    const float x = hero()->getPositionX() + 15;
    // This one lies along the floor, 150 units to either side of the hero, so the spark has to
    // cross it within one leg.
    add({x - 150, 0}, {x + 150, 0});
    audio.clear();
    // Five seconds leave room for two full legs of 2 s.
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getIsDead(); }, 60 * 5));
    EXPECT_EQ(hero()->getDeathKind(), kDeathElectro);
    EXPECT_EQ(audio.started(playtest::kDeadElectroSound), 1);
}

// The hum's volume follows the vertical distance between hero and spark. The voice number noted at
// the start shows that later volume changes and the stop concern the same sound.
TEST_F(LightningTest, SparkHumsWithTheHerosDistanceAndFallsSilentWithItsLightning) {
    startWithHero(0, 850);
    audio.clear();
    LightningElementNode* l = add({300, 100}, {300, 500});
    h.step(1);
    ASSERT_NE(l->getMidNode(), nullptr);
    EXPECT_EQ(electricStarts(), 1);
    const int voice = audio.rec->callsOf(playtest::RecordedAudio::Op::StartEffect).back().voice;
    h.step(4);
    auto volumes = audio.rec->callsOf(playtest::RecordedAudio::Op::SetVolume);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back().voice, voice);
    // The tolerance is needed because both nodes are read after the step, while the volume was set
    // at some point during it.
    EXPECT_NEAR(volumes.back().volume,
                BaseElementNode::volumeForDistance(hero()->getPositionY(), l->getMidNode()->getPositionY()),
                0.02f);

    // Rebuilt: one spark, one hum, the old one silent.
    audio.clear();
    // A rebuild must stop the old spark's voice before it is lost, since a looping sound does not
    // end by itself.
    l->initWithPoints({300, 100}, {300, 300});
    h.step(2);
    EXPECT_EQ(sparks().size(), 1u);
    EXPECT_EQ(electricStarts(), 1);
    auto stops = audio.rec->callsOf(playtest::RecordedAudio::Op::StopVoice);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].voice, voice);

    // Removed (the editor's delete): the spark goes with it.
    audio.clear();
    l->removeFromParent();
    h.step(1);
    EXPECT_TRUE(sparks().empty());
    EXPECT_EQ(audio.rec->callsOf(playtest::RecordedAudio::Op::StopVoice).size(), 1u);
}

// The lightning has no parent here, so there is no block to put a spark into. addMid() must then
// give up with a message and leave the pointer null.
TEST_F(LightningTest, SparkNeedsABlock) {
    auto* l = createWithInit<LightningElementNode>();
    l->initWithPoints({100, 100}, {100, 300});
    h.clearLog();
    l->addMid();
    EXPECT_EQ(l->getMidNode(), nullptr);
    EXPECT_TRUE(h.logged("lightning"));
}

// Picking has a side effect: touchInElement() also notes which lamp was hit, and the next
// setPosition() acts on that lamp. A drag is therefore a touch followed by a move, in that order.
TEST_F(LightningTest, EditorPicksALampAndDragsIt) {
    startWithHero(0, 850);
    LightningElementNode* l = add({200, 100}, {300, 400});
    const Size s = l->getContentSize();
    ASSERT_GT(s.width, 0);
    struct Pick {
        Vec2 at;
        bool hit, moveFirst;
    };
    // Both lamps use a box of the same size around their own centres, here (0, 0) and (100, 300).
    // The space between them does not count as a hit.
    for (Pick p : {Pick{{0, 0}, true, true}, Pick{{s.width / 2 - 1, s.height / 2 - 1}, true, true},
                   Pick{{100, 300}, true, false}, Pick{{100 - s.width / 2 + 1, 300}, true, false},
                   Pick{{50, 150}, false, false}}) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        EXPECT_EQ(touchAt(l, p.at), p.hit);
        // The choice of lamp only means something after a hit, so it is not compared for a miss.
        if (p.hit) EXPECT_EQ(l->getMoveFirstLamp(), p.moveFirst);
    }

    ASSERT_TRUE(touchAt(l, {0, 0})); // lamp A: the whole element, lamp B stays put
    l->setPosition(Vec2(250, 150));
    EXPECT_EQ(l->getPosition(), Vec2(250, 150));
    // The element moved by (50, 50), so the offset shrinks by the same amount, from (100, 300) to
    // (50, 250), and lamp B stays at (300, 400) in the block.
    EXPECT_EQ(l->getLampB()->getPosition(), Vec2(50, 250));
    EXPECT_EQ(l->getP2() - l->getP1(), Vec2(50, 250));

    ASSERT_TRUE(touchAt(l, {50, 250})); // lamp B alone
    // With lamp B picked the position is not taken over. Its difference from the current one, (20,
    // -10), is added to lamp B's offset instead, turning (50, 250) into (70, 240).
    l->setPosition(Vec2(270, 140));
    EXPECT_EQ(l->getPosition(), Vec2(250, 150));
    EXPECT_EQ(l->getLampB()->getPosition(), Vec2(70, 240));
    EXPECT_EQ(l->getP2() - l->getP1(), Vec2(70, 240));
}

} // namespace
