// Non-dynamic bodies follow their nodes (actions, parents, the game); shape offsets; the
// frame node under a moving camera; debug outlines.
#include "PhysicsFixture.h"

#include "engine/actions/Action.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/render/SoftwareRenderTarget.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace korvo::test {

using NodeFollow = PhysicsFixture;

namespace {
// Averages two opposite corners, which gives the centre of a box at any rotation. It holds only
// for four-cornered shapes.
Vec2 shapeCentre(PhysicsShape* s) {
    auto p = s->getPoints();
    return (p[0] + p[2]) * 0.5f;
}
} // namespace

TEST_F(NodeFollow, ShapeOffsetIsMeasuredFromTheContentCentre) {
    world->setGravity({0, 0});
    // A floor line placed as the level reads it: at (0, -35), 960 x 40, top at y = 5.
    Node* line = addFloor();
    auto p = line->getPhysicsBody()->getFirstShape()->getPoints();
    EXPECT_FLOAT_EQ(p[2].y, 5);
    EXPECT_FLOAT_EQ(p[0].x, 0);

    // The centre is content centre plus offset. In the first case the content spans from (10, 20)
    // to (110, 60) with its centre at (60, 40), and adding (5, -5) gives (65, 35). The second puts
    // its middle anchor on that same centre, so the answer is the same.
    struct Case {
        Vec2 anchor;
        Size content;
        Vec2 position, offset, expectedCentre;
    } cases[] = {
        {{0, 0}, {100, 40}, {10, 20}, {5, -5}, {65, 35}},
        {{0.5f, 0.5f}, {100, 40}, {60, 40}, {5, -5}, {65, 35}}, // sprite-like anchor
        {{0, 0}, {0, 0}, {100, 100}, {-12, 0}, {88, 100}},      // no content: from the origin
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.content);
        n->setPosition(c.position);
        // The offset is given before the body has a node, so it can only be combined with the
        // content size and anchor once the body is attached.
        PhysicsBody* body = PhysicsBody::createBox({20, 10}, PHYSICSBODY_MATERIAL_DEFAULT, c.offset);
        body->setDynamic(false);
        n->addComponent(body);
        scene->addChild(n);
        // No step has run, so the shape must already be in place when the node has joined the
        // scene.
        Vec2 centre = shapeCentre(body->getFirstShape());
        EXPECT_NEAR(centre.x, c.expectedCentre.x, 1e-4);
        EXPECT_NEAR(centre.y, c.expectedCentre.y, 1e-4);
    }
}

// The action moves the node 600 units in 60 steps, or 10 a step. After 30 steps the spark's right
// edge is at 330, well short of the target at 500. It first reaches the target near x = 470, and
// its 30 unit width means a single step cannot jump over.
TEST_F(NodeFollow, BodyMovedByAnActionHitsWhatItsNewPositionOverlaps) {
    world->setGravity({0, 0});
    Node* target = addBox(scene, {500, 100}, {30, 30}, true);
    Node* spark = addBox(scene, {0, 100}, {30, 30}, false);
    spark->runAction(MoveTo::create(1.0f, {600, 100}));
    PhysicsShape* targetShape = target->getPhysicsBody()->getFirstShape();
    harness.step(30);
    EXPECT_EQ(log.count("begin", targetShape), 0);
    EXPECT_NEAR(spark->getPhysicsBody()->getPosition().x, 300, 0.01);
    harness.step(30);
    EXPECT_EQ(log.count("begin", targetShape), 1);
}

TEST_F(NodeFollow, BodyFollowsItsParent) {
    world->setGravity({0, 0});
    Node* target = addBox(scene, {300, 300}, {20, 20}, true);
    Node* carrier = Node::create();
    scene->addChild(carrier);
    Node* gate = addBox(carrier, {10, 20}, {20, 20}, false);
    carrier->setPosition({100, 100});
    harness.step();
    // The parent's (100, 100) plus the child's (10, 20) gives (110, 120), although only the parent
    // was moved.
    EXPECT_NEAR(gate->getPhysicsBody()->getPosition().x, 110, 1e-4);
    EXPECT_NEAR(gate->getPhysicsBody()->getPosition().y, 120, 1e-4);

    carrier->setRotation(90); // clockwise: the child's (10, 20) goes to (20, -10)
    harness.step();
    // The turned offset (20, -10) added to the parent's (100, 100) gives (120, 90).
    EXPECT_NEAR(gate->getPhysicsBody()->getPosition().x, 120, 1e-3);
    EXPECT_NEAR(gate->getPhysicsBody()->getPosition().y, 90, 1e-3);
    EXPECT_NEAR(gate->getPhysicsBody()->getRotation(), 90, 1e-3);
    carrier->setRotation(0);

    EXPECT_EQ(log.count("begin"), 0);
    // Puts the gate at (290 + 10, 280 + 20) = (300, 300), right on the target, so moving the
    // parent alone must cause the contact.
    carrier->setPosition({290, 280});
    harness.step();
    EXPECT_EQ(log.count("begin"), 1);
    (void)target;
}

// A step looks only below the nodes that moved, so every way of moving a node must reach its
// body: each case moves something and the body must stand where its node now is.
TEST_F(NodeFollow, BodyIsPlacedAgainWhateverMovedItsNode) {
    // The floor hangs three levels down, under layer, carrier and holder. The node other is a
    // second parent inside the layer, and outside sits directly in the scene, beyond the reach of
    // any change to the layer.
    struct Tree {
        Node *layer, *carrier, *holder, *other, *floor, *outside;
    };
    struct Case {
        const char* what;
        std::function<void(Tree&, PhysicsWorld&)> change;
    } cases[] = {
        {"its grandparent moves",
         [](Tree& t, PhysicsWorld&) {
             // The floor started at (10 + 5, 20 + 5) = (15, 25), so moving the carrier must bring
             // its body to (155, 85).
             t.carrier->setPosition({140, 60});
         }},
        {"its parent turns", [](Tree& t, PhysicsWorld&) { t.holder->setRotation(30); }},
        {"its parent grows", [](Tree& t, PhysicsWorld&) { t.holder->setScale(2); }},
        {"it changes parent",
         [](Tree& t, PhysicsWorld&) {
             // Held across the move, since removing the node from its only parent would otherwise
             // destroy it.
             t.floor->retain();
             t.floor->removeFromParent();
             t.other->addChild(t.floor);
             t.floor->release();
         }},
        {"it moves twice in a frame",
         [](Tree& t, PhysicsWorld&) {
             t.floor->setPosition({300, 0});
             t.floor->setPosition({40, 90});
         }},
        {"the world changes frame", [](Tree& t, PhysicsWorld& w) { w.setFrameNode(t.carrier); }},
        {"a moved frame leaves its bodies, moves the ones outside",
         [](Tree& t, PhysicsWorld& w) {
             // In the layer's own coordinates the bodies inside do not move, while the outside one
             // does: its (700, 300) in the scene becomes (700, 550) once the layer is 250 lower.
             w.setFrameNode(t.layer);
             t.layer->setPosition({0, -250});
         }},
        {"it moved while the world stood still",
         [](Tree& t, PhysicsWorld& w) {
             // The node moves during a frame in which physics does not advance. The move has to be
             // remembered until the world runs again, although nothing moves in that later frame.
             w.setSpeed(0);
             t.carrier->setPosition({-50, 30});
             Director::getInstance()->stepFrame();
             w.setSpeed(1);
         }},
    };
    world->setGravity({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases set the frame to a node of their own tree, so each case goes back to the
        // default before it builds a new one.
        world->setFrameNode(nullptr);
        Tree t;
        t.layer = Node::create();
        scene->addChild(t.layer);
        t.carrier = Node::create();
        t.layer->addChild(t.carrier);
        t.holder = Node::create();
        t.holder->setPosition({10, 20});
        t.carrier->addChild(t.holder);
        t.other = Node::create();
        t.other->setPosition({500, 400});
        t.layer->addChild(t.other);
        t.floor = addBox(t.holder, {5, 5}, {20, 10}, false);
        t.outside = addBox(scene, {700, 300}, {20, 10}, false);
        // Places the bodies once before the change, so that what is tested is an update and not
        // the first placement.
        harness.step();
        c.change(t, *world);
        harness.step();
        for (Node* n : {t.floor, t.outside}) {
            // Works the position out from the node tree alone, through world space and into the
            // world's frame, so it does not rely on the placement being tested.
            Vec2 expected = world->getFrameNode()->convertToNodeSpace(n->convertToWorldSpace(Vec2::ZERO));
            Vec2 placed = n->getPhysicsBody()->getPosition();
            EXPECT_NEAR(placed.x, expected.x, 1e-3);
            EXPECT_NEAR(placed.y, expected.y, 1e-3);
        }
        t.layer->removeFromParent();
        t.outside->removeFromParent();
    }
}

// A placed body takes its node's turn exactly, frame after frame: turning, turning back to
// none, mirrored, under a turned parent, a slide that keeps the turn it had, and squashed
// flat, where only the signs of zero tell the turns apart.
TEST_F(NodeFollow, BodyTakesItsNodesTurnExactlyEveryTime) {
    world->setGravity({0, 0});
    Node* carrier = Node::create();
    scene->addChild(carrier);
    Node* gate = addBox(carrier, {10, 20}, {20, 20}, false);
    // The cases run in order on the same nodes and nothing is reset between them. Each starts from
    // the turn the one before left, so changing the order changes what is tested.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"turned", [&] { gate->setRotation(30); }},
        {"slid, still turned",
         [&] {
             gate->setPosition({40, 20});
         }},
        {"turned back to none", [&] { gate->setRotation(0); }},
        {"mirrored", [&] { gate->setScaleX(-1); }},
        {"mirrored and slid",
         [&] {
             gate->setPosition({60, 25});
         }},
        {"not mirrored", [&] { gate->setScaleX(1); }},
        {"under a turned parent", [&] { carrier->setRotation(-45); }},
        {"under a parent turned back", [&] { carrier->setRotation(0); }},
        {"turned the other way", [&] { gate->setRotation(-90); }},
        {"turned as at first", [&] { gate->setRotation(30); }},
        {"squashed and mirrored",
         [&] {
             gate->setRotation(0);
             // Negative zero is deliberate: atan2 gives plus or minus pi when its second argument
             // is -0, but plus or minus 0 when it is +0.
             gate->setScale(-0.f);
         }},
        {"unsquashed", [&] { gate->setScale(1); }},
        {"squashed flat", [&] { gate->setScale(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        harness.step();
        // In the scene's coordinates, which the world uses.
        const AffineTransform t =
            gate->getNodeToParentTransform().concat(carrier->getNodeToParentTransform());
        const double expected = std::atan2(double(t.b), double(t.a));
        // Reads the angle directly from Chipmunk in radians, so no conversion to degrees can round
        // a difference away.
        const double placed = cpBodyGetAngle(gate->getPhysicsBody()->getCPBody());
        // Compared without a tolerance, so the body's angle must come from the same transform by
        // an equivalent calculation; an angle rebuilt from degrees could differ in the last bits.
        EXPECT_EQ(placed, expected);
        // 0 and -0 compare equal, so the sign bit needs a check of its own.
        EXPECT_EQ(std::signbit(placed), std::signbit(expected));
        Vec2 at = gate->convertToWorldSpace(Vec2::ZERO);
        EXPECT_NEAR(gate->getPhysicsBody()->getPosition().x, at.x, 1e-3);
        EXPECT_NEAR(gate->getPhysicsBody()->getPosition().y, at.y, 1e-3);
    }
}

struct CameraCase {
    const char* name;
    bool frameOnLayer;
};

class CameraLayer : public PhysicsFixture, public ::testing::WithParamInterface<CameraCase> {};

// The play layer moves every frame to follow the hero; what stands on a floor inside it keeps
// standing there whichever coordinates the world uses.
TEST_P(CameraLayer, MovingLayerCarriesItsBodiesTogether) {
    Node* layer = Node::create();
    scene->addChild(layer);
    // Chosen before any body is added, so in the layer case the bodies are placed in its
    // coordinates from the start.
    if (GetParam().frameOnLayer) world->setFrameNode(layer);
    addBox(layer, {0, -35}, {960, 40}, false);
    Node* box = addBox(layer, {100, 5}, {30, 30}, true, kHeroMaterial);
    box->getPhysicsBody()->setRotationEnable(false);
    for (int i = 0; i < 90; ++i) {
        layer->setPosition({0, -3.f * i});
        harness.step();
    }
    EXPECT_NEAR(box->getPositionY(), 5, 0.5);
    EXPECT_NEAR(box->getPositionX(), 100, 0.5);
    EXPECT_EQ(log.count("begin"), 1);
    // One begin and no separate means the contact held throughout; a box that hopped as the floor
    // sank would have opened and closed it repeatedly.
    EXPECT_EQ(log.count("separate"), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, CameraLayer,
                         ::testing::Values(CameraCase{"SceneCoordinates", false},
                                           CameraCase{"LayerCoordinates", true}),
                         [](const ::testing::TestParamInfo<CameraCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NodeFollow, ResizedNodeMovesItsShapes) {
    world->setGravity({0, 0});
    Node* n = addFloor({0, 0}, {100, 20});
    // Doubling the width moves the content centre from x = 50 to x = 100, so the 100 wide box now
    // spans 50 to 150.
    n->setContentSize({200, 20});
    harness.step();
    // The box keeps its size and stays centred on the new content rectangle.
    Vec2 c = shapeCentre(n->getPhysicsBody()->getFirstShape());
    EXPECT_NEAR(c.x, 100, 1e-4);
}

TEST_F(NodeFollow, DebugOutlinesColourSensorsApart) {
    Node* n = addFloor({0, 0}, {100, 20});
    PhysicsShape* sensor = PhysicsShape::createBox({10, 10});
    sensor->setSensor(true);
    n->getPhysicsBody()->addShape(sensor);
    std::vector<PhysicsDebugLine> lines;
    world->collectDebugLines(lines);
    // Each box gives one line per edge, so the solid one and the sensor make eight, of which four
    // have the sensor colour.
    ASSERT_EQ(lines.size(), 8u);
    int sensors = 0;
    for (auto& l : lines)
        sensors += l.color == PhysicsWorld::DEBUG_SENSOR_COLOR;
    EXPECT_EQ(sensors, 4);
    n->getPhysicsBody()->setEnabled(false);
    // Emptied first, so that lines from the earlier call cannot be taken for lines of the disabled
    // body.
    lines.clear();
    world->collectDebugLines(lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(NodeFollow, DebugOverlayDrawsOutlinesOnlyWhenSwitchedOn) {
    Node* n = addFloor({100, 100}, {200, 100});
    // The floor spans (100, 100) to (300, 200) with its centre at (200, 150). The offset puts the
    // sensor's centre at (150, 150), so it spans 130 to 170 both ways and its top edge is at y =
    // 170.
    PhysicsShape* sensor = PhysicsShape::createBox({40, 40}, PHYSICSBODY_MATERIAL_DEFAULT, {-50, 0});
    sensor->setSensor(true);
    n->getPhysicsBody()->addShape(sensor);
    SoftwareRenderTarget target(960, 640);
    ASSERT_TRUE(target.isValid());
    auto drawOverlay = [&] {
        target.getRenderer().beginFrame();
        PhysicsDebugDraw::draw(target.getRenderer(), scene);
        target.getRenderer().endFrame();
    };
    // Drawn once with the overlay off, so the black pixel shows that the colour found later comes
    // from switching it on.
    drawOverlay();
    EXPECT_EQ(target.pixelAtDesign({100, 150}), Color4B::BLACK);

    PhysicsDebugDraw::setEnabled(true);
    drawOverlay();
    // The switch is static and shared by the whole program, so it is turned off straight after
    // drawing, before any check, and cannot carry over into other tests.
    PhysicsDebugDraw::setEnabled(false);
    EXPECT_EQ(target.pixelAtDesign({100, 150}), PhysicsWorld::DEBUG_SOLID_COLOR);  // left edge of the box
    EXPECT_EQ(target.pixelAtDesign({150, 170}), PhysicsWorld::DEBUG_SENSOR_COLOR); // top edge of the sensor
    EXPECT_EQ(target.pixelAtDesign({200, 150}), Color4B::BLACK);                   // inside: outlines only
}

} // namespace korvo::test
