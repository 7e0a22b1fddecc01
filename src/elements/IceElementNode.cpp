#include "elements/IceElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/IceTileNode.h"
#include "engine/base/Log.h"
#include "game/BlockFormat.h"

#include <cmath>

using namespace engine;

bool IceElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kIce);
    return true;
}

void IceElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    // No row is laid longer than a block is wide: a longer one could never be crossed, and a
    // damaged record (x2 = 630630) made thousands of tiles that stalled the level for seconds.
    constexpr int kMaxTiles = blockformat::kBlockWidth / int(IceTileNode::kTileSize);
    const float whole = std::fabs(p1.x - p2.x) / IceTileNode::kTileSize; // NaN reads as no tile
    int tiles = whole >= 1 ? int(std::fmin(whole, float(kMaxTiles))) : 0;
    if (whole >= float(kMaxTiles + 1)) {
        logf(LogLevel::Warning, "an ice row from x %g to x %g is wider than a block; %d tiles are laid", p1.x,
             p2.x, kMaxTiles);
    }
    for (int i = 0; i < tiles; ++i) {
        IceTileNode* tile = IceTileNode::create();
        if (!tile) continue;
        tile->setPosition(Vec2(IceTileNode::kTileSize * float(i), 0));
        addChild(tile);
    }
    setPosition(elementgeometry::rectFromPoints(p1, p2).position);
    extent = Vec2(IceTileNode::kTileSize * float(tiles), IceTileNode::kTileSize);
}
