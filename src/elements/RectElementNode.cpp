/*
 * Builds a framed block whose looks and body are both renewed in setContentSize, which
 * initWithPoints calls after placing the element and which also serves later resizes.
 */
#include "elements/RectElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/FramedLooks.h"
#include "elements/SolidBody.h"

using namespace engine;

bool RectElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kRect);
    outSprite = inSprite = nullptr;
    return true;
}

void RectElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    // Both sprites are children, so their pointers must be cleared before setContentSize hands
    // them to buildFramedLooks.
    removeAllChildren();
    outSprite = inSprite = nullptr;
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    setContentSize(place.size);
}

void RectElementNode::setContentSize(const Size& size) {
    BaseElementNode::setContentSize(size);
    extent = Vec2(size.width, size.height);
    framedlooks::buildFramedLooks(*this, outSprite, inSprite, size);
    rebuildSensedBox(*this);
}
