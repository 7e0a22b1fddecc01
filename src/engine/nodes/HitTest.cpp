/*
 * Every test ends in the three-argument isOnNode, which maps the point through the node's whole
 * parent chain; visibility is not consulted.
 */
#include "engine/nodes/HitTest.h"

#include "engine/events/Event.h"
#include "engine/nodes/Node.h"

namespace engine {

bool isOnNode(const Node& node, const Vec2& worldPoint, const Rect& area) {
    return area.containsPoint(node.convertToNodeSpace(worldPoint));
}

bool isOnNode(const Node& node, const Vec2& worldPoint) {
    const Size& s = node.getContentSize();
    // Starts at (0, 0) whatever the anchor, because convertToNodeSpace, unlike
    // convertToNodeSpaceAR, does not subtract it.
    return isOnNode(node, worldPoint, Rect(0, 0, s.width, s.height));
}

bool isTouchOnNode(const Node& node, const Touch* touch, const Rect& area) {
    return touch && isOnNode(node, touch->getLocation(), area);
}

bool isTouchOnNode(const Node& node, const Touch* touch) {
    return touch && isOnNode(node, touch->getLocation());
}

} // namespace engine
