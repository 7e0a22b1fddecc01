#pragma once
// The one answer to "is this touch on this node": a point in world design units is turned
// into the node's own space and tested against a rectangle there, edges included. Menus, the
// text box and the editor's picking of elements all ask it.
#include "engine/base/Types.h"

namespace engine {

class Node;
class Touch;

// `worldPoint` lies in `area`, a rectangle in `node`'s own space.
bool isOnNode(const Node& node, const Vec2& worldPoint, const Rect& area);
// ... in the node's content rectangle (0, 0, width, height).
bool isOnNode(const Node& node, const Vec2& worldPoint);
// The same for a touch's location; false without a touch.
bool isTouchOnNode(const Node& node, const Touch* touch, const Rect& area);
bool isTouchOnNode(const Node& node, const Touch* touch);

} // namespace engine
