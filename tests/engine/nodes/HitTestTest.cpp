// The one hit test: a world point against a rectangle in the node's own space, through every
// transform above the node, edges included.
#include "engine/nodes/HitTest.h"
#include "engine/events/Event.h"
#include "engine/nodes/Node.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(HitTest, PointsAreTestedInTheNodesOwnSpace) {
    korvo::test::Harness h;
    // A parent moved, doubled and turned a quarter clockwise: node x runs down the screen.
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 200));
    parent->setScale(2);
    parent->setRotation(90);
    Node* node = Node::create();
    node->setContentSize(Size(20, 10));
    parent->addChild(node);

    struct Case {
        Vec2 world;
        bool onContent;
        bool onArea; // Rect(-5, 0, 5, 10): left of the content
    };
    const Case cases[] = {
        {{110, 190}, true, false},  // node (5, 5)
        {{100, 200}, true, true},   // the shared corner, node (0, 0)
        {{100, 160}, true, false},  // far edge, node (20, 0)
        {{120, 200}, true, true},   // node (0, 10), the top edge of both
        {{110, 205}, false, true},  // node (-2.5, 5)
        {{110, 230}, false, false}, // node (-15, 5)
        {{90, 190}, false, false},  // node (5, -5)
    };
    const Rect area(-5, 0, 5, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
        EXPECT_EQ(isOnNode(*node, c.world), c.onContent);
        EXPECT_EQ(isOnNode(*node, c.world, area), c.onArea);
        Touch* touch = Touch::create(0, c.world);
        EXPECT_EQ(isTouchOnNode(*node, touch), c.onContent);
        EXPECT_EQ(isTouchOnNode(*node, touch, area), c.onArea);
    }
    EXPECT_FALSE(isTouchOnNode(*node, nullptr));
    EXPECT_FALSE(isTouchOnNode(*node, nullptr, area));
}

} // namespace
