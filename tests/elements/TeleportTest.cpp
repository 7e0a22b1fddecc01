// The teleport: the hero's trip from the entry to the exit, the portals' pulses and the
// editor's picking and dragging of either portal.
#include "support/KindTestEnv.h"

#include "elements/TeleportElementNode.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

constexpr const char* kTeleportInSound = "res/sounds/newTeleport.wav";

class TeleportTest : public playtest::KindTest {
  protected:
    // This add hides the base class's template of the same name, so the call inside has to be
    // qualified with KindTest.
    TeleportElementNode* add(const Vec2& p1, const Vec2& p2) {
        return KindTest::add<TeleportElementNode>(p1, p2);
    }
    // Within one frame's run or fall of `want`: the hero may move on in its arrival frame.
    static void expectNear(Vec2 got, Vec2 want) {
        EXPECT_NEAR(got.x, want.x, 7);
        EXPECT_NEAR(got.y, want.y, 7);
    }
    static void expectScale(Node* n, float sx, float sy) {
        EXPECT_NEAR(n->getScaleX(), sx, 0.01f);
        EXPECT_NEAR(n->getScaleY(), sy, 0.01f);
    }
};

// The whole trip is driven by physics here: the hero moves into the portal by himself, and his
// disabled body marks the time he is under way.
TEST_F(TeleportTest, TouchingTheEntryCarriesTheHeroToTheExit) {
    startWithHero();
    TeleportElementNode* t = add(Vec2(320, 15), Vec2(500, 900));
    EXPECT_EQ(t->getName(), "teleport");
    EXPECT_EQ(t->getTag(), 46);
    EXPECT_EQ(t->getP2(), Vec2(500, 900));
    // Clearing here makes the sound counts below cover only what starts from this point on.
    audio.clear();
    ASSERT_TRUE(h.stepUntil([this] { return !hero()->getPhysicsBody()->isEnabled(); }, 60))
        << "the hero never entered the portal";
    EXPECT_EQ(audio.started(kTeleportInSound), 1);
    EXPECT_FALSE(hero()->getHeroSprite()->isVisible()) << "the hero travels hidden";
    const uint64_t entered = h.frame();
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getPhysicsBody()->isEnabled(); }, 30));
    // Frames run at 60 a second, so 0.3 s is 18 frames; one frame either way is allowed.
    EXPECT_NEAR(double(h.frame() - entered), 18, 1) << "the trip takes 0.3 s";
    expectNear(hero()->getPosition(), Vec2(500, 900));
    EXPECT_TRUE(hero()->getHeroSprite()->isVisible());
    // Half a second is longer than a whole trip, so a second teleport would show up as another
    // sound.
    h.step(30);
    EXPECT_EQ(audio.started(kTeleportInSound), 1) << "arriving at the exit never teleports back";
    EXPECT_LT(hero()->getPositionY(), 900) << "the hero falls on from the exit";
}

TEST_F(TeleportTest, PortalsPulseFromTheirRestingScaleAndTheExitOpens) {
    startWithHero(0);
    TeleportElementNode* t = add(Vec2(600, 300), Vec2(700, 500));
    SkeletonAnimation* entry = t->getEntryPortal();
    SkeletonAnimation* exit = t->getExitPortal();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(exit, nullptr);
    // The exit portal's position is relative to the entry: (700, 500) - (600, 300) = (100, 200).
    EXPECT_EQ(exit->getPosition(), Vec2(100, 200));
    expectScale(entry, 0.6f, 1);
    expectScale(exit, 0.6f, 1);
    EXPECT_EQ(entry->getCurrent(0)->animation->name, "1");
    EXPECT_EQ(exit->getCurrent(0)->animation->name, "2");
    // Calling the contact handler directly starts the pulses at a known frame, which the timings
    // below rely on.
    EXPECT_FALSE(t->eventBeginContact(false)) << "the hero is not stopped by the portal";

    // The entry is at half its resting scale, 0.6 to 0.3 and 1 to 0.5, while the exit has not
    // begun to change.
    h.step(6); // 0.1 s
    expectScale(entry, 0.3f, 0.5f);
    expectScale(exit, 0.6f, 1);
    h.step(4); // 0.167 s: the exit has opened
    ASSERT_NE(exit->getCurrent(1), nullptr);
    EXPECT_EQ(exit->getCurrent(1)->animation->name, "Open");
    // 24 frames in, the entry is back at rest and the exit is at 1.8 times its resting scale: 0.6
    // * 1.8 = 1.08. Six frames later the exit is at rest too.
    h.step(14); // 0.4 s
    expectScale(entry, 0.6f, 1);
    expectScale(exit, 1.08f, 1.8f);
    h.step(6);
    expectScale(exit, 0.6f, 1);
}

// A new pulse has to work from the resting scale. If it took the scale it found in mid-pulse as
// its base, the portals would end up at the wrong size.
TEST_F(TeleportTest, TeleportsInQuickSuccessionLeaveThePortalsAtRest) {
    startWithHero(0);
    TeleportElementNode* t = add(Vec2(600, 300), Vec2(700, 500));
    for (int i = 0; i < 4; ++i) {
        t->eventBeginContact(false);
        // The gaps are 3, 4, 5 and 6 frames, all far shorter than the 30 frames a full pulse takes
        // on both portals.
        h.step(3 + i); // cut each pulse short at a different point
    }
    h.step(60);
    expectScale(t->getEntryPortal(), 0.6f, 1);
    expectScale(t->getExitPortal(), 0.6f, 1);
}

TEST_F(TeleportTest, NothingHappensWithoutALiveHero) {
    startWithHero(0);
    TeleportElementNode* t = add(Vec2(600, 300), Vec2(700, 500));
    hero()->dead(kDeathSpikes);
    const Vec2 at = hero()->getPosition();
    audio.clear();
    EXPECT_FALSE(t->eventBeginContact(false)) << "death fragments reach the entry too";
    // 30 frames outlast the 18-frame trip, so a delayed move of the dead hero would be caught as
    // well.
    h.step(30);
    EXPECT_EQ(hero()->getPosition(), at);
    EXPECT_EQ(audio.started(kTeleportInSound), 0);

    GameManager::shared()->setHeroNode(nullptr); // no hero registered at all
    EXPECT_FALSE(t->eventBeginContact(false));
    EXPECT_EQ(audio.started(kTeleportInSound), 0);
}

TEST_F(TeleportTest, OnlyTheEntryHasABody) {
    startWithHero(0);
    TeleportElementNode* t = add(Vec2(600, 300), Vec2(700, 500));
    EXPECT_EQ(t->getContentSize(), Size(50, 50));
    // The offset of -25 is minus half the content size of 50, and the 40-unit box is smaller than
    // that content.
    expectUnsensedBox(t, Size(40, 40), Vec2(-25, -25)); // centred on the entry
}

TEST_F(TeleportTest, EditorPicksAPortalAndDragsIt) {
    startWithHero(0);
    TeleportElementNode* t = add(Vec2(600, 300), Vec2(700, 500));
    struct Pick {
        Vec2 at;
        bool hit;
        bool moveEntry;
    };
    // Touch points are relative to the entry. (24, -24) and (76, 176) lie 24 units off a portal's
    // centre on both axes, and (50, 100) is midway between the portals. The order matters: a miss
    // keeps the last choice, so the final row expects the entry picked just before it.
    for (Pick p : {Pick{{0, 0}, true, true}, Pick{{24, -24}, true, true}, Pick{{100, 200}, true, false},
                   Pick{{76, 176}, true, false}, Pick{{0, 0}, true, true}, Pick{{50, 100}, false, true}}) {
        EXPECT_EQ(touchAt(t, p.at), p.hit) << p.at.x << "," << p.at.y;
        EXPECT_EQ(t->getMoveEntry(), p.moveEntry) << p.at.x << "," << p.at.y;
    }

    // Dragging the exit leaves the element where it is.
    ASSERT_TRUE(touchAt(t, {100, 200}));
    // With the exit picked, setPosition moves the exit by the difference from the element's
    // position: (650, 280) - (600, 300) = (50, -20), which takes the exit portal from (100, 200)
    // to (150, 180).
    t->setPosition(Vec2(650, 280));
    EXPECT_EQ(t->getPosition(), Vec2(600, 300));
    EXPECT_EQ(t->getExitPortal()->getPosition(), Vec2(150, 180));
    EXPECT_EQ(t->getP2(), Vec2(750, 480));

    // Dragging the entry moves the element; the exit stays put in the block.
    ASSERT_TRUE(touchAt(t, {0, 0}));
    // The element moves by (-200, -200), so the exit portal's relative position must grow by (200,
    // 200) for P2 to stay the same.
    t->setPosition(Vec2(400, 100));
    EXPECT_EQ(t->getPosition(), Vec2(400, 100));
    EXPECT_EQ(t->getP2(), Vec2(750, 480));
    EXPECT_EQ(t->getExitPortal()->getPosition(), Vec2(350, 380));

    // Rebuilding from the record after an exit drag places the element at the record again.
    ASSERT_TRUE(touchAt(t, {350, 380}));
    // The exit is still picked at this point, so placing the element must not be taken for another
    // exit drag, which would leave it at (400, 100).
    t->initWithPoints(Vec2(100, 100), Vec2(500, 900));
    EXPECT_EQ(t->getPosition(), Vec2(100, 100));
    EXPECT_EQ(t->getP2(), Vec2(500, 900));
}

TEST_F(TeleportTest, WithoutPortalFilesTheTeleportStillCarriesTheHero) {
    startWithHero(0);
    auto* fu = FileUtils::getInstance();
    const std::vector<std::string> paths = fu->getSearchPaths();
    fu->setSearchPaths({dir + "levels"}); // neither the skeleton nor its atlas can be found
    // Portal data cached by earlier loads would otherwise hide the missing files.
    SkeletonAnimation::purgeDataCache();
    TeleportElementNode* t = add(Vec2(600, 300), Vec2(700, 500));
    // The paths are put back before the first check, so the rest of the test runs with normal file
    // lookup.
    fu->setSearchPaths(paths);
    EXPECT_EQ(t->getEntryPortal(), nullptr);
    EXPECT_EQ(t->getExitPortal(), nullptr);
    EXPECT_NE(t->getPhysicsBody(), nullptr);
    EXPECT_EQ(t->getP2(), Vec2(700, 500));
    t->setPosition(Vec2(610, 300));
    EXPECT_EQ(t->getPosition(), Vec2(610, 300));
    t->eventBeginContact(false);
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getPhysicsBody()->isEnabled(); }, 30));
    // Without an exit portal the exit shifts along with the element: 610 + 100 = 710. The 10-unit
    // shift is more than the tolerance of 7, so arriving at the old exit would fail.
    expectNear(hero()->getPosition(), Vec2(710, 500));
}

} // namespace
