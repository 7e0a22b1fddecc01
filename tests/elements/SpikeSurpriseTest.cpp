// Spike surprise: the hidden spike's build per orientation, its trigger zone, the timing of
// showing and hiding, when it kills, and the clip that hides it behind its base.
#include "support/PlayTestEnv.h"

#include "elements/SpikeSurpriseContactElementNode.h"
#include "elements/SpikeSurpriseElementNode.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "play/BlockNode.h"

#include <vector>

using namespace engine;
using playtest::Rec;

namespace {

// Records the clip in force whenever it is drawn.
class ClipSpy : public Node {
  public:
    // Each draw adds one entry to both lists, so equal indexes belong to the same draw and the
    // list length tells how often the node was drawn.
    void draw(Renderer& renderer, const AffineTransform&) override {
        clipped.push_back(renderer.isScissorEnabled());
        clips.push_back(renderer.getScissorRect());
    }
    std::vector<bool> clipped;
    std::vector<Rect> clips;
};

class SpikeSurpriseTest : public playtest::PlayTest {
  protected:
    // Finds the zone by its type, since it carries neither a name nor a tag to search for. Gives
    // null if the spike has no zone.
    static SpikeSurpriseContactElementNode* zoneOf(SpikeSurpriseElementNode* spike) {
        for (Node* n : spike->getChildren())
            if (auto* zone = dynamic_cast<SpikeSurpriseContactElementNode*>(n)) return zone;
        return nullptr;
    }
    // A spike pointing up from the floor at x 480 (body 468..492, zone 280..680 x 0..50) and
    // the hero at `heroX` on the floor, moving at `speed`.
    SpikeSurpriseElementNode* startWithSpike(int heroX, float speed) {
        writeLevel({{"hero", heroX, 0, heroX + 100, 0}});
        start();
        // A level that failed to start gives null, so callers must check the result before they
        // use the spike.
        if (!hero() || !playLayer()) return nullptr;
        // Speeds are in units a second: 360 is 6 units a frame. The hero's box reaches from its
        // position to 30 units right of it, which is why the tests compare getPositionX() + 30
        // with the left edges of zone and body.
        hero()->setHeroSpeed(speed);
        SpikeSurpriseElementNode* spike = SpikeSurpriseElementNode::create();
        spike->initWithPoints(Vec2(480, 0), Vec2(480, 24));
        playLayer()->getBlock()->addChild(spike, 11);
        spike->run();
        return spike;
    }
    // Starts a retracted spike in a plain running scene.
    SpikeSurpriseElementNode* plainSpike() {
        // There is no hero or level here, so the spike changes only when a test calls it and the
        // frame counts depend on the spike alone.
        h.run(Scene::create());
        SpikeSurpriseElementNode* spike = SpikeSurpriseElementNode::create();
        spike->initWithPoints(Vec2(480, 100), Vec2(480, 124));
        h.runningScene()->addChild(spike);
        return spike;
    }
    // The spike kills through its physics body, so an enabled body is what makes it deadly. This
    // is separate from getIsShown(), which is already true while the spike is still sliding out.
    static bool lethal(SpikeSurpriseElementNode* s) { return s->getPhysicsBody()->isEnabled(); }
};

TEST_F(SpikeSurpriseTest, BuildsHiddenAndHarmlessInEachOrientation) {
    struct Case {
        Vec2 p2;  // from p1 = (200, 300)
        int flag; // 0 up, 1 down, 2 left, 3 right
        float rotation;
        Vec2 hidePoint; // straight behind the base
        // Lower left corner of the 24 x 24 body, relative to the base. For up, (-12, 0) covers x
        // -12..12 and y 0..24; for down, (-12, -24) covers y -24..0, so the body lies on the side
        // the thorn points to.
        Vec2 bodyOffset;
    };
    // The longer side picks the axis, as (170, 310) shows: 30 left beats 10 up. The hide point
    // lies 100 units from the base, opposite to the way the spike points.
    const Case cases[] = {
        {{200, 330}, 0, 0, {0, -100}, {-12, 0}},    {{200, 270}, 1, 180, {0, 100}, {-12, -24}},
        {{170, 310}, 2, 270, {100, 0}, {-24, -12}}, {{230, 290}, 3, 90, {-100, 0}, {0, -12}},
        {{220, 320}, 0, 0, {0, -100}, {-12, 0}}, // as wide as tall: vertical
    };
    h.run(Scene::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p2.x << "," << c.p2.y);
        SpikeSurpriseElementNode* spike = SpikeSurpriseElementNode::create();
        ASSERT_NE(spike, nullptr);
        // The first build points right, so any flag, child or zone left over from it would break
        // the checks below.
        spike->initWithPoints(Vec2(200, 300), Vec2(240, 300)); // built twice: the second wins
        spike->initWithPoints(Vec2(200, 300), c.p2);
        EXPECT_EQ(spike->getName(), "spikeSurprise");
        EXPECT_EQ(spike->getTag(), 60);
        const bool flags[] = {spike->getIsUp(), spike->getIsDown(), spike->getIsLeft(), spike->getIsRight()};
        // Checks all four flags, so one left set by the first build is caught as well.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(flags[i], i == c.flag) << "flag " << i;
        EXPECT_EQ(spike->getPosition(), Vec2(200, 300));
        EXPECT_EQ(spike->getP2(), c.p2);
        EXPECT_EQ(spike->getContentSize(), Size(24, 24));
        EXPECT_EQ(spike->getHidePoint(), c.hidePoint);
        ASSERT_NE(spike->getSpikeNode(), nullptr);
        EXPECT_EQ(spike->getSpikeNode()->getPosition(), c.hidePoint);
        EXPECT_FLOAT_EQ(spike->getSpikeNode()->getRotation(), c.rotation);
        EXPECT_EQ(spike->getSpikeNode()->getChildrenCount(), 2u) << "backing and thorn";
        EXPECT_FALSE(spike->getIsShown());

        PhysicsBody* body = spike->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isEnabled()) << "a hidden spike is harmless";
        EXPECT_EQ(body->getTag(), kElementBodyTag);
        ASSERT_EQ(body->getShapes().size(), 1u);
        EXPECT_EQ(body->getShapes()[0]->getSize(), Size(24, 24));
        EXPECT_EQ(body->getShapes()[0]->getOffset(), c.bodyOffset);
        EXPECT_EQ(body->getShapes()[0]->getCategoryBitmask(), 1) << "unsensed";
        EXPECT_EQ(body->getShapes()[0]->getCollisionBitmask(), 8);

        int zones = 0;
        for (Node* n : spike->getChildren())
            zones += dynamic_cast<SpikeSurpriseContactElementNode*>(n) ? 1 : 0;
        // A second zone would report each entry and exit twice, so rebuilding has to replace the
        // old one.
        EXPECT_EQ(zones, 1);
        SpikeSurpriseContactElementNode* zone = zoneOf(spike);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->getPosition(), Vec2(0, 0));
        EXPECT_EQ(zone->getTag(), Node::INVALID_TAG);
        EXPECT_EQ(zone->getName(), "");
        PhysicsBody* zoneBody = zone->getPhysicsBody();
        ASSERT_NE(zoneBody, nullptr);
        EXPECT_TRUE(zoneBody->isEnabled());
        // Above the spike's position whatever the orientation: x -200..200, y 0..50.
        EXPECT_EQ(zoneBody->getShapes()[0]->getSize(), Size(400, 50));
        // Unlike the body's, this offset is the centre of the box: 25 up with a height of 50 gives
        // y 0..50.
        EXPECT_EQ(zoneBody->getShapes()[0]->getOffset(), Vec2(0, 25));
        EXPECT_EQ(zoneBody->getShapes()[0]->getCategoryBitmask(), 1);
        EXPECT_FALSE(zone->touchInElement(nullptr));
    }
}

TEST_F(SpikeSurpriseTest, ZonePassesTheHeroThroughAndTellsItsSpike) {
    SpikeSurpriseElementNode* spike = plainSpike();
    SpikeSurpriseContactElementNode* zone = zoneOf(spike);
    ASSERT_NE(zone, nullptr);
    // False lets the hero pass through the zone without a collision, while the call itself has
    // already told the parent spike to come out.
    EXPECT_FALSE(zone->eventBeginContact(true));
    EXPECT_TRUE(spike->getIsShown());
    // Leaving does not pull the spike in at once; it starts a wait, which is the one action
    // running on the spike.
    zone->eventEndContact();
    EXPECT_EQ(spike->getNumberOfRunningActions(), 1u) << "the retraction's wait";

    // Created without a parent, so there is no spike to pass the contact on to, and both calls
    // must cope with that.
    SpikeSurpriseContactElementNode* orphan = SpikeSurpriseContactElementNode::create();
    orphan->initWithPoints(Vec2(5, 5), Vec2(50, 50));
    EXPECT_FALSE(orphan->eventBeginContact(false)); // no spike to tell: nothing happens
    orphan->eventEndContact();
}

TEST_F(SpikeSurpriseTest, SlidesOutInAThirdOfASecondAndKillsOnlyOnceOut) {
    SpikeSurpriseElementNode* spike = plainSpike();
    spike->showSpike();
    EXPECT_TRUE(spike->getIsShown());
    h.step(12);
    EXPECT_FALSE(lethal(spike)) << "still coming out";
    // Strictly between the hide point at -100 and the base at 0, so the spike has begun to move
    // but has not arrived.
    EXPECT_GT(spike->getSpikeNode()->getPositionY(), -100);
    EXPECT_LT(spike->getSpikeNode()->getPositionY(), 0);
    ASSERT_TRUE(h.stepUntil([&] { return lethal(spike); }, 10));
    // The body is switched on as the slide ends, around frame 18, with the thorn exactly at its
    // resting place.
    EXPECT_NEAR(double(h.frame()), 18.0, 1.0);
    EXPECT_EQ(spike->getSpikeNode()->getPosition(), Vec2(0, 0));
    spike->showSpike(); // already shown: nothing restarts
    EXPECT_TRUE(lethal(spike));
}

TEST_F(SpikeSurpriseTest, ReenteringDuringTheWaitNeitherCancelsNorDelaysTheRetraction) {
    SpikeSurpriseElementNode* spike = plainSpike();
    spike->showSpike();
    h.step(20);
    spike->hideSpike(); // hero left
    h.step(30);
    // The spike still counts as shown during the wait, so this call does nothing. The wait keeps
    // running from the first exit.
    spike->showSpike(); // and came back 0.5 s later
    // 30 + 28 = 58 frames after the exit, just short of the 60 of the wait; the 4 frames that
    // follow take it past the end.
    h.step(28);
    EXPECT_TRUE(spike->getIsShown());
    EXPECT_TRUE(lethal(spike)) << "still out during the wait";
    h.step(4); // 1.0 s after the exit
    EXPECT_FALSE(spike->getIsShown());
    EXPECT_FALSE(lethal(spike)) << "harmless as soon as it starts back";
    h.step(20);
    EXPECT_EQ(spike->getSpikeNode()->getPosition(), spike->getHidePoint());
    // Coming out takes a new call to showSpike(). The one made during the wait is not remembered,
    // so the spike stays in even for a hero still in the zone.
    h.step(60);
    EXPECT_EQ(spike->getSpikeNode()->getPosition(), spike->getHidePoint()) << "stays in while the hero stays";
}

TEST_F(SpikeSurpriseTest, LeavingAgainRestartsTheWait) {
    SpikeSurpriseElementNode* spike = plainSpike();
    spike->showSpike();
    h.step(20);
    spike->hideSpike();
    h.step(40);
    spike->hideSpike(); // a later exit: the second counts
    // 80 frames after the first exit but 40 after the second. Had the first wait survived, the
    // spike would be on its way in by now; 22 more frames make 62 and end the second wait.
    h.step(40);
    EXPECT_TRUE(spike->getIsShown());
    h.step(22);
    EXPECT_FALSE(spike->getIsShown());
}

TEST_F(SpikeSurpriseTest, ReenteringWhileRetractingComesOutFromWhereItIs) {
    SpikeSurpriseElementNode* spike = plainSpike();
    spike->showSpike();
    h.step(20);
    spike->hideSpike();
    // 61 frames use up the wait of one second and 9 more cover half of the way back. The wide
    // bounds below just make sure the spike is neither fully out nor fully in.
    h.step(61 + 9); // halfway back in
    const float y = spike->getSpikeNode()->getPositionY();
    ASSERT_LT(y, -10);
    ASSERT_GT(y, -90);
    spike->showSpike();
    EXPECT_TRUE(spike->getIsShown());
    h.step(1);
    EXPECT_GT(spike->getSpikeNode()->getPositionY(), y) << "no jump back to the hide point";
    // Coming out again from halfway follows the same rule as from the hide point: deadly once the
    // thorn has arrived, not before.
    EXPECT_FALSE(lethal(spike));
    ASSERT_TRUE(h.stepUntil([&] { return lethal(spike); }, 20));
    EXPECT_EQ(spike->getSpikeNode()->getPosition(), Vec2(0, 0));
}

TEST_F(SpikeSurpriseTest, HeroRunningInIsKilledByTheSpikeOnceItIsOut) {
    SpikeSurpriseElementNode* spike = startWithSpike(150, 360);
    ASSERT_NE(spike, nullptr);
    ASSERT_TRUE(h.stepUntil([&] { return spike->getIsShown(); }, 60)) << "the zone sees the hero coming";
    // The hero's front starts at 180 and the zone at 280. At 6 units a frame it can be only a few
    // units inside when the spike reacts, so 300 leaves room for a late frame.
    EXPECT_LT(hero()->getPositionX() + 30, 300) << "shown on entering the zone, well before the spike";
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getIsDead(); }, 90));
    EXPECT_EQ(hero()->getDeathKind(), kDeathSpikes);
    // The slide of about 18 frames takes the hero some 108 units further, still short of the
    // spike. It therefore dies on running into the finished spike, whose left edge is at 468; 12
    // units allow for two frames.
    EXPECT_NEAR(hero()->getPositionX() + 30, 468, 12);
}

TEST_F(SpikeSurpriseTest, HeroStandingOnTheSpotDiesTheMomentTheSpikeIsOut) {
    // The hero covers x 465..495 and so already stands over the body at 468..492. No new movement
    // brings them together: switching the body on has to be enough to kill.
    SpikeSurpriseElementNode* spike = startWithSpike(465, 0);
    ASSERT_NE(spike, nullptr);
    h.step(15);
    EXPECT_FALSE(hero()->getIsDead()) << "not while it is still coming out";
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getIsDead(); }, 10));
    EXPECT_EQ(hero()->getDeathKind(), kDeathSpikes);
}

TEST_F(SpikeSurpriseTest, HeroInTheZoneKeepsItOutWithoutBeingHurt) {
    SpikeSurpriseElementNode* spike = startWithSpike(300, 0);
    ASSERT_NE(spike, nullptr);
    // Three seconds, far longer than the one second wait, so a retraction started without an exit
    // would show up here.
    h.step(180);
    EXPECT_TRUE(spike->getIsShown());
    EXPECT_TRUE(lethal(spike));
    EXPECT_FALSE(hero()->getIsDead()) << "the zone itself never kills";
}

TEST_F(SpikeSurpriseTest, HeroLeavingTheZoneLetsItRetractASecondLater) {
    SpikeSurpriseElementNode* spike = startWithSpike(300, 0);
    ASSERT_NE(spike, nullptr);
    h.step(30);
    ASSERT_TRUE(lethal(spike));
    hero()->setHeroSpeed(-360);
    // The spike is out and at rest, so an action appearing on it marks the start of the wait and
    // thereby the frame in which the hero left the zone.
    ASSERT_TRUE(h.stepUntil([&] { return spike->getNumberOfRunningActions() > 0; }, 60)) << "left the zone";
    hero()->setHeroSpeed(0);
    // The zone's left edge is at 280, so the hero's front has just cleared it; 2 units are left
    // for tolerance.
    EXPECT_LT(hero()->getPositionX() + 30, 282);
    // 55 frames are still within the wait of 60, and the 7 after them reach 62, when the
    // retraction has begun and the body is off.
    h.step(55);
    EXPECT_TRUE(lethal(spike));
    h.step(7);
    EXPECT_FALSE(spike->getIsShown());
    EXPECT_FALSE(lethal(spike));
}

TEST_F(SpikeSurpriseTest, RetractingSpikeIsHarmlessToAHeroCrossingIt) {
    SpikeSurpriseElementNode* spike = startWithSpike(300, 0);
    ASSERT_NE(spike, nullptr);
    h.step(30);
    ASSERT_TRUE(lethal(spike));
    // Starts the retraction straight away, without the wait that hideSpike() puts before it. With
    // the wait the spike would still be deadly when the hero arrives some 23 frames later.
    spike->hideSpike2();
    hero()->setHeroSpeed(360);
    // The body ends at 492, so a hero whose left edge is beyond 500 has crossed all of it. It is
    // still inside the zone, which reaches to 680.
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getPositionX() > 500; }, 60));
    EXPECT_FALSE(hero()->getIsDead());
    EXPECT_FALSE(spike->getIsShown()) << "the hero never left the zone, so nothing showed it again";
}

TEST_F(SpikeSurpriseTest, DrawnOnlyInTheBandInFrontOfItsBase) {
    struct Case {
        Vec2 p2; // from p1 = (200, 100), inside a parent at (100, 50): world origin (300, 150)
        // In world coordinates: 400 long in the pointing direction, beginning at the base, and 100
        // wide, centred on it. For up, x is 300 - 50 = 250 and y starts at 150; for down the band
        // ends at 150, so y is 150 - 400 = -250.
        Rect band;
    };
    const Case cases[] = {
        {{200, 124}, {250, 150, 100, 400}}, // up: the band stands on the base
        {{200, 76}, {250, -250, 100, 400}},
        {{176, 100}, {-100, 100, 400, 100}},
        {{224, 100}, {300, 100, 400, 100}},
    };
    h.run(Scene::create());
    SoftwareRenderTarget target(960, 640);
    ASSERT_TRUE(target.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p2.x << "," << c.p2.y);
        Node* parent = Node::create();
        parent->setPosition(Vec2(100, 50));
        SpikeSurpriseElementNode* spike = SpikeSurpriseElementNode::create();
        spike->initWithPoints(Vec2(200, 100), c.p2);
        parent->addChild(spike);
        auto* inside = createWithInit<ClipSpy>();
        auto* after = createWithInit<ClipSpy>();
        // Below the thorn's node, so it is drawn while the spike's clip is in force.
        spike->getSpikeNode()->addChild(inside);
        // Order 1 puts it after the spike under the same parent, where a clip left switched on
        // would still affect it.
        parent->addChild(after, 1);
        target.drawNode(parent);
        ASSERT_EQ(inside->clipped.size(), 1u);
        EXPECT_TRUE(inside->clipped[0]);
        const Rect& r = inside->clips[0];
        EXPECT_FLOAT_EQ(r.origin.x, c.band.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.band.origin.y);
        EXPECT_FLOAT_EQ(r.size.width, c.band.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.band.size.height);
        ASSERT_EQ(after->clipped.size(), 1u);
        EXPECT_FALSE(after->clipped[0]) << "the clip ends with the spike";
    }
}

TEST_F(SpikeSurpriseTest, HiddenSpikeCannotBeSeenAndAnExtendedOneCan) {
    const Color4B clear{0, 0, 0, 255};
    SoftwareRenderTarget target(200, 200);
    ASSERT_TRUE(target.isValid());
    target.setClearColor(clear);
    h.run(Scene::create());
    struct Case {
        Vec2 p2;
        Vec2 probe; // inside the extended spike, near its base
    };
    const Case cases[] = {
        {{100, 124}, {100, 4}}, {{100, 76}, {100, -4}}, {{76, 100}, {-4, 0}}, {{124, 100}, {4, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p2.x << "," << c.p2.y);
        SpikeSurpriseElementNode* spike = SpikeSurpriseElementNode::create();
        spike->initWithPoints(Vec2(100, 100), c.p2);
        // The spike is drawn without being added to a parent, so the test holds its own reference
        // until both drawings are done.
        spike->retain();
        target.drawNode(spike);
        // Checks every second pixel in both directions over the whole target, so the retracted
        // thorn must not show up anywhere, behind its base included.
        for (int y = 0; y < 200; y += 2)
            for (int x = 0; x < 200; x += 2)
                ASSERT_EQ(target.pixelAt(x, y), clear) << x << "," << y;
        // Places the thorn directly where the slide would end. Clipping depends on the base alone,
        // so no frames need to be stepped.
        spike->getSpikeNode()->setPosition(Vec2(0, 0));
        target.drawNode(spike);
        EXPECT_NE(target.pixelAtDesign(Vec2(100, 100) + c.probe), clear);
        spike->release();
    }
}

} // namespace
