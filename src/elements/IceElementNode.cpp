#include "elements/IceElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/IceTileNode.h"

#include <cmath>

using namespace engine;

bool IceElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kIce);
    return true;
}

void IceElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    const int tiles = int(std::fabs(p1.x - p2.x) / IceTileNode::kTileSize);
    for (int i = 0; i < tiles; ++i) {
        IceTileNode* tile = IceTileNode::create();
        if (!tile) continue;
        tile->setPosition(Vec2(IceTileNode::kTileSize * float(i), 0));
        addChild(tile);
    }
    setPosition(elementgeometry::rectFromPoints(p1, p2).position);
    extent = Vec2(IceTileNode::kTileSize * float(tiles), IceTileNode::kTileSize);
}
