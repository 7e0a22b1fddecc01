/*
 * Puts up a wall with a themed picture and a body, and plays a sound on contact. initWithPoints
 * drops the old picture and places the element; setContentSize then creates the picture if there
 * is none and rebuilds the body at each call.
 */
#include "elements/RectWallElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/SolidBody.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "services/SoundManager.h"

using namespace engine;

bool RectWallElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kRectWall);
    wallSprite = nullptr;
    return true;
}

void RectWallElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    wallSprite = nullptr;
    auxPoint = extent = Vec2::ZERO;
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    setContentSize(place.size);
}

void RectWallElementNode::setContentSize(const Size& size) {
    BaseElementNode::setContentSize(size);
    extent = Vec2(size.width, size.height);
    if (!wallSprite) {
        wallSprite = Sprite::create(GameManager::shared()->getKeptFilenameForTheme("wall.png"));
        if (wallSprite) {
            const Size img = wallSprite->getContentSize();
            if (img.width > 0 && img.height > 0) {
                // The picture is drawn 20 units taller than the wall: a 40 x 100 image on a 40 x
                // 300 wall is scaled by 1 and 3.2. An image without a size is not scaled, which
                // avoids dividing by zero.
                wallSprite->setScale(size.width / img.width, (size.height + 20) / img.height);
            }
            wallSprite->setAnchorPoint(Vec2::ZERO);
            addChild(wallSprite);
            if (getNeedFlip()) {
                // Mirroring happens about the anchor, so the anchor moves to the right edge to
                // keep the flipped picture extending rightwards from the origin.
                wallSprite->setScaleX(-1);
                wallSprite->setAnchorPoint(Vec2(1, 0));
            }
        }
    }
    // Moves the sprite's anchor in points; the picture keeps its size.
    if (wallSprite) wallSprite->setContentSize(size);
    rebuildSensedBox(*this);
}

bool RectWallElementNode::eventBeginContact(bool) {
    SoundManager::shared()->wall();
    return true;
}
