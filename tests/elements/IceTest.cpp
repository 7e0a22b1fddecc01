// Ice platforms: the row of tiles, each tile's countdown from landing to shattering, the fall
// through a shattered tile, the rebuild, and what a broken pattern file or configuration does.
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "elements/IceElementNode.h"
#include "elements/IceTileNode.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "play/BlockNode.h"

#include <cmath>
#include <vector>

using namespace engine;
using playtest::Rec;

namespace {

// Checks ice tiles and rows of them, both on their own in an empty scene and under a real hero in
// a small level. The delay and pattern helpers write a plist under the test's own directory and
// reset the shared GameManager, so they have to run before the tiles meant to see the new values
// are created. Tests then call shake(), drop(), refresh() or the contact handler directly, or let
// the hero land, and step the harness frame by frame at 60 frames a second. Tile state is read
// back through the row's children, the tile's batch node and the sounds recorded since the last
// clear.
class IceTest : public playtest::PlayTest {
  protected:
    // The shipped configuration with other ice delays (a negative value drops the key).
    void setDelays(float crash, float refresh) {
        // Both keys are either written or erased on each call, so no delay carries over from an
        // earlier call in the same test.
        auto* fu = FileUtils::getInstance();
        ValueMap config = fu->getValueMapFromFile("res/plists/config.plist");
        // Has to be a reference: the edits below must land in `config`, which is what gets written
        // out.
        ValueMap& ice = config["icePlatform"].asValueMap();
        if (crash < 0)
            ice.erase("delayToCrash");
        else
            ice["delayToCrash"] = Value(crash);
        if (refresh < 0)
            ice.erase("delayToRefresh");
        else
            ice["delayToRefresh"] = Value(refresh);
        // A failing ASSERT in a void helper only returns from the helper; the calling test goes on
        // with the configuration it had.
        ASSERT_TRUE(fu->writeValueMapToFile(config, dir + "levels/res/plists/config.plist"));
        // Drops the shared manager so that the next use builds a new one that sees the file just
        // written.
        GameManager::resetSharedForTests();
    }
    // Replaces the pattern file; each pattern is a main frame and its pieces' frames.
    void setPatterns(const std::vector<std::pair<std::string, std::vector<std::string>>>& patterns) {
        // Pieces are laid out 20 units apart at height 20, so three pieces sit at x 10, 30 and 50.
        // File names are not checked here, which lets a test name frames that do not exist.
        ValueVector list;
        for (const auto& [main, pieces] : patterns) {
            ValueMap pattern;
            pattern["mainFilename"] = Value(main);
            ValueVector pieceList;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                ValueMap piece;
                piece["filename"] = Value(pieces[i]);
                piece["x"] = Value(10.0f + 20.0f * float(i));
                piece["y"] = Value(20.0f);
                pieceList.push_back(Value(piece));
            }
            pattern["pieces"] = Value(pieceList);
            list.push_back(Value(pattern));
        }
        ValueMap root;
        root["elements"] = Value(list);
        ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(root, dir + "levels/res/plists/ice.plist"));
        GameManager::resetSharedForTests();
    }
    // A level with the hero (held still) at `heroAt` and an ice row added to its block.
    IceElementNode* startWithIce(Vec2 heroAt, Vec2 p1, Vec2 p2) {
        // The level record takes whole numbers, so fractions of `heroAt` are cut off.
        writeLevel({{"hero", int(heroAt.x), int(heroAt.y), int(heroAt.x) + 100, int(heroAt.y)}});
        start();
        // Returns null when the level did not come up. Callers must test the result before they
        // use it, because ASSERT cannot be used in a function that returns a value.
        if (!hero() || !playLayer()) return nullptr;
        // With no running speed the hero drops straight down, so its x alone decides which tiles
        // it touches.
        hero()->setHeroSpeed(0);
        auto* ice = createWithInit<IceElementNode>();
        // The tiles are built from the points first, then the row joins the block, and only then
        // is it started.
        ice->initWithPoints(p1, p2);
        playLayer()->getBlock()->addChild(ice, 10);
        ice->run();
        return ice;
    }
    // Tiles are the row's direct children in left to right order, so `i` is also the tile's place
    // in the row. Neither the index nor the cast is checked.
    static IceTileNode* tile(IceElementNode* ice, int i) {
        return static_cast<IceTileNode*>(ice->getChildren()[std::size_t(i)]);
    }
    // Pieces are whatever the batch node holds besides the main sprite. If the tile has no main
    // sprite, the comparison is with null and every child counts as a piece.
    static std::vector<Sprite*> pieces(IceTileNode* t) {
        std::vector<Sprite*> out;
        for (Node* n : t->getBatchNode()->getChildren())
            if (n != t->getMainSprite()) out.push_back(static_cast<Sprite*>(n));
        return out;
    }
    // Adds up the three variants, so a test can ask for exactly one sound without knowing which
    // variant was played.
    int iceSounds() const {
        int n = 0;
        for (const char* f : {"res/sounds/new/ice_fall_a.mp3", "res/sounds/new/ice_fall_b.mp3",
                              "res/sounds/new/ice_fall_c.mp3"})
            n += audio.started(f);
        return n;
    }

    playtest::RecordedAudio audio;
};

// The tile count is the horizontal distance divided by 40 and rounded down, then capped at 24: 880
// / 40 gives 22, 39 / 40 gives 0, and a span of 630120 is cut to 24. The order of the points does
// not matter, as the row starts from the left one.
TEST_F(IceTest, RowHasOneTilePerWhole40UnitsFromTheLeftPoint) {
    struct Case {
        Vec2 p1, p2;
        int tiles;
        Vec2 position;
    };
    const Case cases[] = {
        {{100, 300}, {230, 300}, 3, {100, 300}}, // 130 / 40 = 3.25
        {{230, 320}, {100, 300}, 3, {100, 300}}, // drawn right to left, y span ignored
        {{100, 300}, {139, 300}, 0, {100, 300}}, // narrower than a tile
        {{40, 0}, {920, 0}, 22, {40, 0}},
        {{0, 0}, {960, 0}, 24, {0, 0}},                 // as wide as a block
        {{510, 4090}, {630630, 4090}, 24, {510, 4090}}, // a damaged record: no wider than a block
    };
    h.run(Scene::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.x << " -> " << c.p2.x);
        auto* ice = createWithInit<IceElementNode>();
        ice->initWithPoints(c.p1, c.p2);
        EXPECT_EQ(ice->getName(), "ice");
        EXPECT_EQ(ice->getTag(), 51);
        EXPECT_EQ(ice->getPhysicsBody(), nullptr);
        // Asserted, not just expected, because the loop below indexes the children without a
        // bounds check.
        ASSERT_EQ(int(ice->getChildrenCount()), c.tiles);
        for (int i = 0; i < c.tiles; ++i)
            EXPECT_EQ(tile(ice, i)->getPosition(), Vec2(40.0f * float(i), 0));
        EXPECT_EQ(ice->getPosition(), c.position);
        // The extent comes from the tiles built and not from the points given: a span of 130 holds
        // three tiles and so reports 120 by 40.
        EXPECT_EQ(ice->getP2() - ice->getP1(), Vec2(40.0f * float(c.tiles), 40));
        // A size set from outside must not stick; the content size stays zero and the extent is
        // read from the two points.
        ice->setContentSize(Size(300, 300));
        EXPECT_EQ(ice->getContentSize(), Size(0, 0)) << "the row's size is its extent only";
        ice->initWithPoints(c.p1, c.p2);
        EXPECT_EQ(int(ice->getChildrenCount()), c.tiles) << "a second build replaces the tiles";
    }
}

// Fixes the state that the shattering and rebuild tests start from: full picture, hidden pieces,
// one enabled static box. The delays compared at the end are those of the shipped configuration,
// so changing them there means changing them here.
TEST_F(IceTest, FreshTileIsAWholeSolidTileWithHiddenPieces) {
    h.run(Scene::create());
    IceTileNode* t = IceTileNode::create();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->getBatchNode(), nullptr);
    ASSERT_NE(t->getMainSprite(), nullptr);
    EXPECT_EQ(t->getContentSize(), Size(40, 40));
    // Anchored by its top left corner at height 40, the picture hangs from the tile's top edge and
    // fills the tile down to 0.
    EXPECT_EQ(t->getMainSprite()->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(t->getMainSprite()->getPosition(), Vec2(0, 40));
    EXPECT_EQ(t->getMainSprite()->getOpacity(), 255) << "the first look does not fade in";
    ASSERT_FALSE(pieces(t).empty());
    for (Sprite* p : pieces(t))
        EXPECT_FALSE(p->isVisible());
    PhysicsBody* body = t->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isEnabled());
    EXPECT_FALSE(body->isDynamic());
    EXPECT_EQ(body->getTag(), kElementBodyTag);
    ASSERT_EQ(body->getShapes().size(), 1u);
    const PhysicsShape* box = body->getShapes()[0];
    EXPECT_EQ(box->getSize(), Size(40, 40));
    EXPECT_EQ(box->getOffset(), Vec2(0, 0));
    EXPECT_EQ(box->getContactTestBitmask(), -1);
    EXPECT_NE(box->getCategoryBitmask() & 4, 0) << "sensed: the hero's sensors count it as ground";
    EXPECT_FLOAT_EQ(box->getDensity(), 0.1f);
    EXPECT_FLOAT_EQ(t->getDelayToCrash(), 0.65f);
    EXPECT_FLOAT_EQ(t->getDelayToRefresh(), 3.0f);
}

// A shake takes 12 frames (0.2 s) and only whole shakes are played, so the tile breaks after the
// last full one and not at the exact delay. For 0.65 s that is 3.25, hence 3 shakes and a break at
// frame 36 instead of 39; for 0.5 s it is 2 shakes and frame 24.
TEST_F(IceTest, CountdownShakesInWholeStepsAndShattersAfterThem) {
    struct Case {
        float delayToCrash;
        int shakes;
        int crashFrame; // 60 per second
    };
    const Case cases[] = {{1.0f, 5, 60}, {0.5f, 2, 24}, {0.65f, 3, 36}, {0.1f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delayToCrash);
        // Set before the tile is created, so that the tile picks up this case's delay.
        setDelays(c.delayToCrash, 3.0f);
        h.run(Scene::create());
        IceTileNode* t = IceTileNode::create();
        h.runningScene()->addChild(t);
        t->shake();
        t->shake(); // a second landing does not restart the countdown
        // Holds for the 0.1 s case as well, where shake() has already broken the tile: the flag
        // stays set until the rebuild.
        EXPECT_TRUE(t->getIsShaking());
        int downs = 0, frames = 0;
        bool wasDown = false;
        // The limit of 200 frames turns a tile that does not break into a failed assertion instead
        // of an endless loop. A tile broken inside shake() skips the loop, which leaves `frames`
        // at 0.
        while (!t->getIsDropped() && frames < 200) {
            h.step();
            ++frames;
            // A shake is counted when the batch node passes below -4.5, and only on the frame it
            // crosses, so several low frames in a row count once.
            const bool down = t->getBatchNode()->getPositionY() < -4.5f;
            if (down && !wasDown) ++downs;
            wasDown = down;
            // The tile has to carry the hero through the whole countdown. The check is skipped on
            // the frame of the break, when the body is already off.
            if (!t->getIsDropped()) EXPECT_TRUE(t->getPhysicsBody()->isEnabled());
        }
        ASSERT_TRUE(t->getIsDropped());
        if (c.shakes == 0) {
            EXPECT_EQ(frames, 0) << "below one shake the tile breaks at the first touch";
        } else {
            EXPECT_NEAR(frames, c.crashFrame, 1);
        }
        EXPECT_EQ(downs, c.shakes);
        EXPECT_FALSE(t->getPhysicsBody()->isEnabled());
        t->removeFromParent();
    }
}

// Follows one tile from the break to its rebuild. drop() is called without a countdown before it,
// and the second call must change nothing, neither the sound count nor the pieces.
TEST_F(IceTest, ShatteredTileDropsItsPiecesWithOneSoundAndGrowsBackFadingIn) {
    setDelays(0.65f, 2.0f);
    h.run(Scene::create());
    IceTileNode* t = IceTileNode::create();
    h.runningScene()->addChild(t);
    PhysicsBody* firstBody = t->getPhysicsBody();
    audio.clear();
    t->drop();
    t->drop();
    EXPECT_EQ(iceSounds(), 1);
    EXPECT_FALSE(t->getMainSprite()->isVisible());
    // Taken before any frame is stepped, so these are the places the pieces fall from. The index
    // links each entry to the same piece after the fall.
    std::vector<Vec2> start;
    for (Sprite* p : pieces(t)) {
        EXPECT_TRUE(p->isVisible());
        start.push_back(p->getPosition());
    }
    // One frame more than a second, so that a fall lasting one second has surely ended.
    h.step(61);
    const std::vector<Sprite*> fallen = pieces(t);
    for (std::size_t i = 0; i < fallen.size(); ++i) {
        const float fall = start[i].y - fallen[i]->getPositionY();
        // The drop differs from piece to piece within 200 to 400 units; the extra unit on both
        // sides absorbs rounding.
        EXPECT_GE(fall, 199.0f);
        EXPECT_LE(fall, 401.0f);
        EXPECT_EQ(fallen[i]->getPositionX(), start[i].x);
        EXPECT_EQ(fallen[i]->getOpacity(), 0) << "faded out by the end of the fall";
    }
    EXPECT_TRUE(t->getIsDropped());
    // At most 131 frames are stepped in total, which covers a rebuild due at 2.0 s, or frame 120.
    ASSERT_TRUE(h.stepUntil([t] { return !t->getIsDropped(); }, 70));
    // The harness's whole frame count can stand for the time since the break because no frame was
    // stepped before drop().
    EXPECT_NEAR(double(h.frame()), 120.0, 2.0) << "rebuilt delayToRefresh after the shattering";
    EXPECT_EQ(t->getPhysicsBody(), firstBody) << "the first body is kept";
    EXPECT_TRUE(t->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(t->getIsShaking());
    ASSERT_NE(t->getMainSprite(), nullptr);
    EXPECT_TRUE(t->getMainSprite()->isVisible());
    EXPECT_LT(t->getMainSprite()->getOpacity(), 128) << "a rebuilt tile fades in";
    // pieces() is called again here because the rebuild replaces the sprites; pointers in `fallen`
    // must not be used past this point.
    for (Sprite* p : pieces(t))
        EXPECT_FALSE(p->isVisible()) << "the old pieces are gone";
    // Ten frames are enough for the fade to reach full opacity.
    h.step(10);
    EXPECT_EQ(t->getMainSprite()->getOpacity(), 255);
    t->shake();
    EXPECT_TRUE(t->getIsShaking()) << "the rebuilt tile cracks again";
}

// The two patterns have main pictures of 20 by 20 and 40 by 40. The tile's content size follows
// whichever look is current, while the physics box keeps the size of the look the tile was created
// with.
TEST_F(IceTest, BodyKeepsTheFirstLooksSizeThroughRebuilds) {
    setPatterns({{"ice_a_1.png", {"ice_a_2.png"}}, {"ice_b.png", {"ice_b_1.png"}}});
    h.run(Scene::create());
    IceTileNode* t = IceTileNode::create();
    const Size first = t->getContentSize();
    ASSERT_TRUE(first == Size(20, 20) || first == Size(40, 40));
    // Either look may come up first or repeat, so the test accepts both and refreshes up to 64
    // times until the other one shows.
    for (int i = 0; i < 64 && t->getContentSize() == first; ++i)
        t->refresh();
    ASSERT_NE(t->getContentSize(), first) << "the other look never came up";
    EXPECT_EQ(t->getPhysicsBody()->getShapes()[0]->getSize(), first);
}

TEST_F(IceTest, BrokenPatternsLeaveATileWithoutPictures) {
    h.run(Scene::create());
    {
        SCOPED_TRACE("no patterns");
        setPatterns({});
        IceTileNode* t = IceTileNode::create();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getMainSprite(), nullptr);
        EXPECT_EQ(t->getBatchNode()->getChildrenCount(), 0u);
        // Without a picture the tile is still a tile the hero lands on.
        EXPECT_EQ(t->getContentSize(), Size(IceTileNode::kTileSize, IceTileNode::kTileSize));
        ASSERT_NE(t->getPhysicsBody(), nullptr);
        EXPECT_EQ(t->getPhysicsBody()->getShapes()[0]->getSize(),
                  Size(IceTileNode::kTileSize, IceTileNode::kTileSize));
        h.runningScene()->addChild(t);
        t->drop(); // shattering a tile with nothing to show still works
        EXPECT_TRUE(t->getIsDropped());
    }
    {
        SCOPED_TRACE("main frame missing");
        // One of the three piece frames does not exist as well, which is why two pieces are
        // expected below.
        setPatterns({{"no_such_frame.png", {"ice_a_1.png", "ice_a_2.png", "missing_piece.png"}}});
        IceTileNode* t = IceTileNode::create();
        EXPECT_EQ(t->getMainSprite(), nullptr);
        EXPECT_EQ(t->getContentSize(), Size(IceTileNode::kTileSize, IceTileNode::kTileSize));
        EXPECT_EQ(pieces(t).size(), 2u) << "pieces that exist are still built";
    }
}

// A missing key reads as 0. No whole shake fits into that, so the first counted contact breaks the
// tile within the call itself, and the rebuild follows within two frames.
TEST_F(IceTest, MissingDelaysBreakAtTheFirstTouchAndGrowBackAtOnce) {
    setDelays(-1, -1);
    h.run(Scene::create());
    IceTileNode* t = IceTileNode::create();
    h.runningScene()->addChild(t);
    EXPECT_EQ(t->getDelayToCrash(), 0);
    EXPECT_EQ(t->getDelayToRefresh(), 0);
    // The argument tells whether the hero is landing; with false the contact must leave the
    // countdown untouched.
    t->eventBeginContact(false);
    EXPECT_FALSE(t->getIsShaking()) << "a touch while the hero is in the air does not count";
    EXPECT_TRUE(t->eventBeginContact(true));
    EXPECT_TRUE(t->getIsDropped());
    EXPECT_TRUE(h.stepUntil([t] { return !t->getIsDropped(); }, 2));
}

// At x 105 the hero's feet stay within the first tile, which spans 100 to 140. The delay of 1.0 s
// gives five shakes of 12 frames, so that tile has to go 60 frames after the landing.
TEST_F(IceTest, HeroLandsCracksOnlyTheTilesUnderItAndFallsThrough) {
    setDelays(1.0f, 3.0f);
    // Tiles at x 100, 140, 180 with their tops at y 140; the hero lands on the first only.
    IceElementNode* ice = startWithIce({105, 300}, {100, 100}, {220, 100});
    ASSERT_NE(ice, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_NEAR(hero()->getPositionY(), 140, 2);
    EXPECT_TRUE(tile(ice, 0)->getIsShaking());
    EXPECT_FALSE(tile(ice, 1)->getIsShaking());
    EXPECT_FALSE(tile(ice, 2)->getIsShaking());
    const uint64_t landed = h.frame();
    ASSERT_TRUE(h.stepUntil([&] { return tile(ice, 0)->getIsDropped(); }, 90));
    EXPECT_NEAR(double(h.frame() - landed), 60.0, 2.0);
    // Height alone would also be true for a hero still falling; the ground count shows that it
    // stands on the floor.
    ASSERT_TRUE(
        h.stepUntil([this] { return hero()->getPositionY() < 5 && hero()->getGroundCount() > 0; }, 90))
        << "the hero falls through to the floor";
    EXPECT_FALSE(tile(ice, 1)->getIsShaking());
    EXPECT_FALSE(hero()->getIsDead());
}

// At x 125 the hero reaches past the edge at 140 but not as far as 180, so the first two tiles
// start and the third stays still.
TEST_F(IceTest, HeroAcrossTwoTilesStartsBoth) {
    setDelays(1.0f, 3.0f);
    IceElementNode* ice = startWithIce({125, 300}, {100, 100}, {220, 100});
    ASSERT_NE(ice, nullptr);
    ASSERT_TRUE(settle());
    // Leaves time for the second tile's contact, which need not arrive on the same frame as the
    // first.
    h.step(2);
    EXPECT_TRUE(tile(ice, 0)->getIsShaking());
    EXPECT_TRUE(tile(ice, 1)->getIsShaking());
    EXPECT_FALSE(tile(ice, 2)->getIsShaking());
}

// The hero leaves the tile and lands on it again while the count is running. The break must still
// come 60 frames after the first landing; a count begun again at the second landing would end well
// beyond the two frames of tolerance.
TEST_F(IceTest, JumpingOffAShakingTileDoesNotStopOrRestartTheCountdown) {
    setDelays(1.0f, 3.0f);
    IceElementNode* ice = startWithIce({105, 300}, {100, 100}, {220, 100});
    ASSERT_NE(ice, nullptr);
    ASSERT_TRUE(settle());
    const uint64_t landed = h.frame();
    // A tap grants one jump, so the flag is cleared first to make the next call count as a new
    // tap.
    hero()->resetIsJumpAfterCallJumpFunc();
    hero()->jump(HeroNode::kJumpImpulse);
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() == 0; }, 10));
    // Back on the tile before it breaks: that landing must not start the count again.
    ASSERT_TRUE(h.stepUntil([this] { return hero()->getGroundCount() > 0; }, 55));
    ASSERT_TRUE(h.stepUntil([&] { return tile(ice, 0)->getIsDropped(); }, 90));
    EXPECT_NEAR(double(h.frame() - landed), 60.0, 2.0);
}

} // namespace
