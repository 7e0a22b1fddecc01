/*
 * Draws a white bar as long as the distance between the record's two points, turned to their
 * slope.
 */
#include "elements/LineWallElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "engine/render/LayerColor.h"

#include <cmath>

using namespace engine;

bool LineWallElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kLineWall);
    return true;
}

void LineWallElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    extent = Vec2(place.size.width, place.size.height);
    // Points 300 apart across and 400 apart in height give a bar 500 long.
    const float length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    LayerColor* bar = LayerColor::create(Color4B(255, 255, 255, 255), length, kThickness);
    // Makes the anchor count for placement, so the middle of the bar's left end sits on the
    // element's origin.
    bar->setIgnoreAnchorPointForPosition(false);
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setRotation(std::atan2(p1.y - p2.y, p1.x - p2.x) * 57.29578f);
    addChild(bar);
    setContentSize(Size(20, place.size.height));
}
