#pragma once
// The editor's picking of elements whose pictures are not laid out from the node's origin.
#include "engine/events/Event.h"
#include "engine/nodes/Node.h"

namespace elementtouch {

// Whether `touch`, in `node`'s space, lies in the rectangle at `origin` of `size`
// (edges included). False without a touch.
inline bool touchInRect(engine::Node& node, engine::Touch* touch, const engine::Vec2& origin,
                        const engine::Size& size) {
    if (!touch) return false;
    const engine::Vec2 p = node.convertToNodeSpace(touch->getLocation());
    return p.x >= origin.x && p.x <= origin.x + size.width && p.y >= origin.y &&
           p.y <= origin.y + size.height;
}

} // namespace elementtouch
