// The active button and its gate: how the press sinks the gate and when it rises again, the
// solid part following the visible tiles, what blocks the hero, the clip that hides sunk
// tiles, and the editor's picking and dragging.
#include "support/KindTestEnv.h"

#include "elements/ActiveButtonElementNode.h"
#include "elements/ButtonGateNode.h"
#include "engine/events/Event.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Sprite.h"
#include "play/BlockNode.h"

#include <cmath>

using namespace engine;
using playtest::Rec;

namespace {

constexpr const char* kPressSound = "res/sounds/new/tap.mp3";

// In each test that sets its own timings, writeTiming comes before the scene starts and before the
// gate is created, so the new section is in place when they are built. The helpers then read the
// result off the nodes and the body rather than off timers. The scale to keep in mind is that of
// sunk(): 0 for a closed gate, minus the gate height for one fully down.
class ButtonGateTest : public playtest::KindTest {
  protected:
    // Replaces the configuration with an "activeButton" section of these timings.
    void writeTiming(float durationOpenDoor, float delayToClosed) {
        playtest::writeConfigSection(
            dir, "activeButton", {{"durationOpenDoor", durationOpenDoor}, {"delayToClosed", delayToClosed}});
    }
    // Hides the base class template of the same name, which is why the call inside has to be
    // qualified.
    ActiveButtonElementNode* add(Vec2 p1, Vec2 p2) { return KindTest::add<ActiveButtonElementNode>(p1, p2); }
    static float sunk(ButtonGateNode* g) { return g->getTilesNode()->getPositionY(); }
    // Height of the gate's solid part (0 without a shape) and its offset's y.
    static std::pair<float, float> solid(ButtonGateNode* g) {
        const auto& shapes = g->getPhysicsBody()->getShapes();
        // A gate without a shape is reported as a zero pair, so a fully sunk gate compares like
        // the other cases instead of failing on shapes[0].
        if (shapes.empty()) return {0.f, 0.f};
        EXPECT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->getSize().width, float(g->getTileWidth()));
        return {shapes[0]->getSize().height, shapes[0]->getOffset().y};
    }
    // Checks the look as well as reporting it. A colour counts as lit when both its light and its
    // reflex show, so a half-lit pair with the other colour dark makes green and red both false
    // and fails the first check.
    static bool pressedLook(ActiveButtonElementNode* b) {
        const bool green = b->getGreenLight()->isVisible() && b->getGreenReflex()->isVisible();
        const bool red = b->getRedLight()->isVisible() && b->getRedReflex()->isVisible();
        const bool cap = b->getButtonSprite()->isVisible();
        EXPECT_NE(green, red) << "exactly one colour lit";
        EXPECT_EQ(cap, red) << "the cap is up exactly while red";
        return green;
    }
    // The point is in the button's own space, so the gate is found at its offset from the button,
    // not at its place in the block.
    static bool touchAt(ActiveButtonElementNode* b, Vec2 local) {
        return b->touchInElement(Touch::create(0, b->convertToWorldSpace(local)));
    }
    // Converts at 60 frames a second. Rounding keeps a product just under a whole number from
    // losing a frame; frames(1.9f) is 114.
    static int frames(float seconds) { return int(std::lround(seconds * 60)); }
};

TEST_F(ButtonGateTest, RecordPlacesTheButtonAndTheGateWithTheirBodies) {
    writeTiming(0.5f, 4);
    startWithHero(0, 100);
    ActiveButtonElementNode* b = add({300, 0}, {600, 40});
    EXPECT_EQ(b->getName(), "activeButton");
    EXPECT_EQ(b->getTag(), 48);
    EXPECT_EQ(b->getPosition(), Vec2(300, 0));
    // The second point is expected with the block's position added, while the button's own
    // position stays in block coordinates.
    EXPECT_EQ(b->getP2(), Vec2(600, 40) + playLayer()->getBlock()->getPosition());
    ASSERT_NE(b->getGateNode(), nullptr);
    // The gate hangs under the button, so its position is the difference of the two points: (600,
    // 40) - (300, 0) = (300, 40).
    EXPECT_EQ(b->getGateNode()->getPosition(), Vec2(300, 40));
    ButtonGateNode* g = b->getGate();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getParent(), b->getGateNode());
    EXPECT_FALSE(g->getIsOpen());
    EXPECT_FALSE(pressedLook(b));
    EXPECT_FLOAT_EQ(g->getDurationOpenDoor(), 0.5f);
    EXPECT_FLOAT_EQ(g->getDelayToClosed(), 4);

    // Three tiles of the theme's wall tile make the gate.
    Sprite* tile = Sprite::create(GameManager::shared()->getFilenameForTheme("activeButton/wall_tile.png"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(g->getTileWidth(), int(tile->getContentSize().width));
    EXPECT_EQ(g->getGateHeight(), 3 * int(tile->getContentSize().height));

    struct BodyCase {
        const char* what;
        PhysicsBody* body;
        Size size;
        Vec2 offset;
        int category, collision;
    };
    const int gh = g->getGateHeight();
    // The gate's shape is centred half its height up, so it stands on the gate's origin: 120 high
    // gives an offset of 60. A mask of -1 has all bits set.
    for (const BodyCase& c : {BodyCase{"button", b->getPhysicsBody(), {50, 20}, {0, 5}, 1, 8},
                              BodyCase{"gate", g->getPhysicsBody(), Size(float(g->getTileWidth()), float(gh)),
                                       Vec2(0, float(gh / 2)), -1, -1}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.body, nullptr);
        EXPECT_FALSE(c.body->isDynamic());
        EXPECT_EQ(c.body->getTag(), kElementBodyTag);
        EXPECT_EQ(c.body->getCategoryBitmask(), c.category);
        EXPECT_EQ(c.body->getCollisionBitmask(), c.collision);
        EXPECT_EQ(c.body->getContactTestBitmask(), -1);
        ASSERT_EQ(c.body->getShapes().size(), 1u);
        EXPECT_EQ(c.body->getFirstShape()->getSize(), c.size);
        EXPECT_EQ(c.body->getFirstShape()->getOffset(), c.offset);
    }
}

TEST_F(ButtonGateTest, SolidPartFollowsTheVisibleTiles) {
    startWithHero(0, 100);
    ButtonGateNode* g = add({300, 0}, {600, 0})->getGate();
    const float gh = float(g->getGateHeight());
    ASSERT_EQ(gh, 120) << "the shipped tile is 40 high";
    struct Case {
        float tilesY, height, offsetY;
    };
    // The height left is cut to whole units, but the offset is half of the uncut rest: at -30.5,
    // 89.5 remain, giving a height of 89 and an offset of 44.75. At -119.5 the remaining 0.5 cuts
    // to 0, so nothing solid is left.
    for (Case c : {Case{0, 120, 60}, Case{-60, 60, 30}, Case{-30.5f, 89, 44.75f}, Case{-119.5f, 0, 0},
                   Case{-120, 0, 0}}) {
        SCOPED_TRACE(c.tilesY);
        g->getTilesNode()->setPositionY(c.tilesY);
        // No frame is stepped here, so the shapes are brought up to date by hand after the tiles
        // are moved.
        g->updateShapes();
        EXPECT_EQ(solid(g), std::make_pair(c.height, c.offsetY));
        // The body stays enabled even with nothing solid left; the shape is what goes away, not
        // the body.
        EXPECT_TRUE(g->getPhysicsBody()->isEnabled());
    }
}

TEST_F(ButtonGateTest, PressSinksTheGateWhichRisesAfterTheDelay) {
    writeTiming(1, 3);
    startWithHero(0, 100);
    ActiveButtonElementNode* b = add({300, 0}, {600, 0});
    ButtonGateNode* g = b->getGate();
    const float gh = float(g->getGateHeight());
    audio.clear();
    // Counted before the press, so that the flash shows up as one extra child and its removal as a
    // return to this number.
    const std::size_t buttonParts = b->getButtonNode()->getChildrenCount();

    EXPECT_FALSE(b->eventBeginContact(true)) << "the button never blocks";
    EXPECT_EQ(b->getButtonNode()->getChildrenCount(), buttonParts + 1) << "the press flashes";
    EXPECT_TRUE(g->getIsOpen());
    EXPECT_TRUE(pressedLook(b));
    EXPECT_EQ(audio.started(kPressSound), 1);
    EXPECT_FALSE(b->eventBeginContact(true));
    EXPECT_EQ(audio.started(kPressSound), 1) << "a press while open does nothing";

    // 30 of the 60 frames the gate needs. It sinks 120 units at 2 a frame, so the tolerance of 3
    // allows for a frame and a half.
    h.step(frames(0.5f));
    EXPECT_NEAR(sunk(g), -gh / 2, 3);
    EXPECT_NEAR(solid(g).first, gh / 2, 3) << "the shape shrinks while the gate sinks";
    EXPECT_EQ(b->getButtonNode()->getChildrenCount(), buttonParts) << "the flash is gone";
    // One frame past the full duration, so the movement has ended and the position can be compared
    // exactly.
    h.step(frames(0.5f) + 1);
    EXPECT_EQ(sunk(g), -gh);
    EXPECT_EQ(solid(g).first, 0) << "fully sunk: nothing to collide with";
    // The delay counts from the press, not from the gate being down: 30 + 31 + 114 = 175 frames so
    // far, 5 short of the 180 that make 3 s.
    h.step(frames(1.9f)); // 2.92 s after the press
    EXPECT_TRUE(g->getIsOpen());
    EXPECT_TRUE(pressedLook(b));

    h.step(6); // just past 3 s
    EXPECT_FALSE(g->getIsOpen());
    EXPECT_FALSE(pressedLook(b)) << "red again as soon as the gate starts rising";
    // Frame 181 already belongs to the rise, so 29 more bring it to 30 frames, half the way up.
    h.step(frames(0.5f) - 1);
    EXPECT_NEAR(sunk(g), -gh / 2, 3);
    h.step(frames(0.6f));
    EXPECT_EQ(sunk(g), 0);
    EXPECT_EQ(solid(g).first, gh);
}

TEST_F(ButtonGateTest, PressWhileRisingSinksAgainFromThereInTheFullDuration) {
    writeTiming(1, 3);
    startWithHero(0, 100);
    ActiveButtonElementNode* b = add({300, 0}, {600, 0});
    ButtonGateNode* g = b->getGate();
    const float gh = float(g->getGateHeight());
    b->eventBeginContact(true);
    h.step(frames(3.5f) + 1); // rising for half a second
    ASSERT_FALSE(g->getIsOpen());
    // Kept as measured, because the next sinking starts from this height and is judged against it.
    const float from = sunk(g);
    ASSERT_NEAR(from, -gh / 2, 5);

    audio.clear();
    // The argument is false here and true elsewhere; both press the button.
    b->eventBeginContact(false);
    EXPECT_TRUE(g->getIsOpen());
    EXPECT_EQ(audio.started(kPressSound), 1);
    h.step(frames(0.5f));
    // The duration is fixed, not the speed. From -60 the gate has 60 left and is at -90 after half
    // a second; at the first press's speed it would already be down.
    EXPECT_NEAR(sunk(g), from + (-gh - from) / 2, 3) << "half the remaining way in half the duration";
    h.step(frames(0.5f) + 1);
    EXPECT_EQ(sunk(g), -gh);
    // 30 + 31 + 90 = 151 frames after the second press, still inside its 180; the 96 that follow
    // go past them.
    h.step(frames(1.5f));
    EXPECT_TRUE(g->getIsOpen()) << "the new press has its own delay";
    h.step(frames(1.6f));
    EXPECT_FALSE(g->getIsOpen());
}

TEST_F(ButtonGateTest, WithoutAPositiveDelayTheGateStaysOpen) {
    for (float delay : {0.f, -1.f}) {
        SCOPED_TRACE(delay);
        writeTiming(0.5f, delay);
        startWithHero(0, 100);
        ActiveButtonElementNode* b = add({300, 0}, {600, 0});
        b->eventBeginContact(true);
        h.step(60 * 10);
        EXPECT_TRUE(b->getGate()->getIsOpen());
        EXPECT_EQ(sunk(b->getGate()), -float(b->getGate()->getGateHeight()));
        EXPECT_TRUE(pressedLook(b));
    }
}

TEST_F(ButtonGateTest, ResetRaisesTheGateAndGivesTheIdleLook) {
    // With no delay the gate would stay down, so the rise seen below can come from reset alone.
    writeTiming(0.5f, 0);
    startWithHero(0, 100);
    ActiveButtonElementNode* b = add({300, 0}, {600, 0});
    b->eventBeginContact(true);
    h.step(40);
    b->reset();
    // The state and the look change at once, before a frame is stepped; the tiles are checked 40
    // frames later.
    EXPECT_FALSE(b->getGate()->getIsOpen());
    EXPECT_FALSE(pressedLook(b));
    h.step(40);
    EXPECT_EQ(sunk(b->getGate()), 0);
    EXPECT_EQ(solid(b->getGate()).first, float(b->getGate()->getGateHeight()));
    b->reset(); // a closed gate stays as it is
    EXPECT_FALSE(b->getGate()->getIsOpen());
}

TEST_F(ButtonGateTest, HeroRunsOverTheButtonAndThroughTheOpenGateButNotTheClosedOne) {
    struct Case {
        bool withButton;
        bool passes;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.withButton ? "pressed on the way" : "closed gate");
        // The 5 s delay outlasts the 150 frames played, so a pressed gate is still open when its
        // state is checked at the end.
        writeTiming(0.3f, 5);
        startWithHero(HeroNode::kRunSpeed, 150);
        auto* b = createWithInit<ActiveButtonElementNode>();
        // The unpressed case lifts the button to 600, out of the hero's way. The gate is placed by
        // the second point, so it stands at (650, 0) in both cases.
        b->initWithPoints(c.withButton ? Vec2(350, 0) : Vec2(350, 600), Vec2(650, 0));
        playLayer()->getBlock()->addChild(b, 11);
        float maxX = 0;
        bool reversed = false;
        for (int i = 0; i < 150; ++i) {
            h.step(1);
            // The furthest point is tracked frame by frame, since a hero who turns round at the
            // gate ends up somewhere else.
            maxX = std::max(maxX, hero()->getPositionX());
            reversed = reversed || hero()->getHeroSpeed() < 0;
        }
        EXPECT_FALSE(hero()->getIsDead());
        EXPECT_EQ(b->getGate()->getIsOpen(), c.withButton);
        const float gateLeft = 650 - b->getGate()->getTileWidth() / 2.f;
        if (c.passes) {
            EXPECT_GT(maxX, gateLeft + 40) << "through the sunk gate";
        } else {
            EXPECT_LT(maxX + 30, gateLeft + 1) << "stopped by the closed gate";
            EXPECT_TRUE(reversed) << "the gate is a wall for the hero's sensors";
        }
    }
}

TEST_F(ButtonGateTest, SunkTilesVanishBelowTheBaseLine) {
    writeTiming(1, 0);
    h.run(Scene::createWithPhysics());
    SoftwareRenderTarget target(400, 400);
    ASSERT_TRUE(target.isValid());
    target.setClearColor(Color4B::BLACK);
    Node* holder = Node::create();
    ButtonGateNode* g = ButtonGateNode::create();
    ASSERT_NE(g, nullptr);
    g->setPosition(Vec2(200, 100));
    holder->addChild(g);
    h.runningScene()->addChild(holder);
    // Lit pixels in design rows [y0, y1) across the whole width.
    auto litRows = [&](int y0, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 400; ++x) {
                // Samples pixel centres; against the black clear colour, any non-zero channel
                // counts as drawn.
                Color4B p = target.pixelAtDesign(Vec2(float(x) + 0.5f, float(y) + 0.5f));
                lit += (p.r | p.g | p.b) != 0;
            }
        return lit;
    };
    const int gh = g->getGateHeight();
    struct Case {
        float tilesY;
        int top; // design y of the highest lit row expected
    };
    for (Case c : {Case{0, 100 + gh}, Case{-60, 100 + gh - 60}}) {
        SCOPED_TRACE(c.tilesY);
        g->getTilesNode()->setPositionY(c.tilesY);
        target.drawNode(holder);
        // The clip starts at the gate's base line, y 100, and reaches 50 units to either side of
        // its x of 200. It stays put while the tiles move, which is what hides them.
        EXPECT_EQ(g->getClipRect(), Rect(150, 100, 100, 400));
        EXPECT_EQ(litRows(0, 100), 0) << "nothing below the base line";
        // The rows around the expected top are left out on both sides, because the outline blurs
        // that edge.
        EXPECT_GT(litRows(100, c.top - 2), 0);
        EXPECT_EQ(litRows(c.top + 5, 400), 0);
    }
    g->getTilesNode()->setPositionY(-float(gh));
    target.drawNode(holder);
    EXPECT_EQ(litRows(0, 100), 0);
    EXPECT_EQ(litRows(104, 400), 0) << "fully sunk: only the outline's 3-unit rim shows";
}

TEST_F(ButtonGateTest, EditorPicksTheButtonOrTheGateAndDragsIt) {
    startWithHero(0, 100);
    ActiveButtonElementNode* b = add({300, 0}, {600, 40});
    struct Pick {
        Vec2 at;
        bool hit, moveButton;
    };
    // The gate's base is at (300, 40). Its pick area reaches above the 120-high tiles, which end
    // at 160: a touch at 198 still hits, one at 205 does not.
    for (Pick p :
         {Pick{{0, 10}, true, true}, Pick{{-19, 29}, true, true}, Pick{{300, 40}, true, false},
          Pick{{319, 198}, true, false}, Pick{{0, -5}, false, false}, Pick{{300, 205}, false, false}}) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        EXPECT_EQ(touchAt(b, p.at), p.hit);
        // After a miss the choice of part is not checked.
        if (p.hit) EXPECT_EQ(b->getMoveButton(), p.moveButton);
    }

    // The touch decides what the following setPosition moves, so each drag below needs its own
    // touch first.
    ASSERT_TRUE(touchAt(b, {0, 10})); // the whole element; the gate keeps its place
    b->setPosition(Vec2(350, 20));
    EXPECT_EQ(b->getPosition(), Vec2(350, 20));
    // The button moved by (50, 20), so the gate's offset shrinks by as much, from (300, 40) to
    // (250, 20), and the gate stays at (600, 40).
    EXPECT_EQ(b->getGateNode()->getPosition(), Vec2(250, 20));
    EXPECT_EQ(b->getP2() - b->getP1(), Vec2(250, 20));

    ASSERT_TRUE(touchAt(b, {250, 30})); // the gate alone
    // The target is still given as a position for the button. Its distance from the button's real
    // place, (30, -10), is added to the gate's offset: (250, 20) becomes (280, 10).
    b->setPosition(Vec2(380, 10));
    EXPECT_EQ(b->getPosition(), Vec2(350, 20));
    EXPECT_EQ(b->getGateNode()->getPosition(), Vec2(280, 10));
    EXPECT_EQ(b->getP2() - b->getP1(), Vec2(280, 10));
    h.step(1);
    PhysicsWorld* world = b->getGate()->getPhysicsBody()->getWorld();
    ASSERT_NE(world, nullptr);
    // Body positions are compared in the space of the world's frame node, or of the scene if there
    // is none, so the gate's origin is converted into that space first.
    Node* frame = world->getFrameNode() ? world->getFrameNode() : h.runningScene();
    const Vec2 gateOrigin = frame->convertToNodeSpace(b->getGate()->convertToWorldSpace(Vec2::ZERO));
    const Vec2 bodyAt = b->getGate()->getPhysicsBody()->getPosition();
    EXPECT_NEAR(bodyAt.x, gateOrigin.x, 0.01f) << "the gate's body goes where the gate is dragged";
    EXPECT_NEAR(bodyAt.y, gateOrigin.y, 0.01f);
}

} // namespace
