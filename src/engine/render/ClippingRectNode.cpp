/*
 * Wraps the drawing of a node's subtree in a scissor rectangle, which is pushed before the visit
 * and popped after it.
 */
#include "engine/render/ClippingRectNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectNode* ClippingRectNode::create(const Rect& region) {
    return createWithInit<ClippingRectNode>(region);
}

ClippingRectNode* ClippingRectNode::create() {
    return create(Rect::ZERO);
}

bool ClippingRectNode::init(const Rect& region) {
    if (!Node::init()) return false;
    _region = region;
    return true;
}

void ClippingRectNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!_enabled) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The region lies in this node's space, so it needs the node's own transform too; Node::visit
    // still gets the parent's, as in the unclipped path.
    const AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    renderer.pushScissor(world.applyToRect(_region));
    Node::visit(renderer, parentTransform);
    renderer.popScissor();
}

} // namespace engine
