/*
 * Shows a tinted layer under a cube picture and gives the block a body of the same size.
 * initWithPoints only clears the old looks and places the element; setContentSize does the
 * building, on its first call after that, and later calls resize the picture and renew the body.
 */
#include "elements/Rect2ElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/SolidBody.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "game/GameManager.h"

using namespace engine;

bool Rect2ElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kRect2);
    cubeSprite = nullptr;
    built = false;
    return true;
}

void Rect2ElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    // The picture dies with the children, so its pointer is cleared, and built is reset to make
    // the next setContentSize create the looks again.
    removeAllChildren();
    cubeSprite = nullptr;
    built = false;
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    setContentSize(place.size);
}

void Rect2ElementNode::setContentSize(const Size& size) {
    BaseElementNode::setContentSize(size);
    extent = Vec2(size.width, size.height);
    if (!built) {
        built = true;
        GameManager* gm = GameManager::shared();
        const Color3B c = gm->getColorTheme1();
        addChild(LayerColor::create(Color4B(c.r, c.g, c.b, 150), size.width, size.height));
        cubeSprite = Scale9Sprite::create(gm->getKeptFilenameForTheme("cube.png"));
        if (cubeSprite) {
            cubeSprite->setAnchorPoint(Vec2::ZERO);
            addChild(cubeSprite);
        }
    }
    if (cubeSprite) cubeSprite->setContentSize(size);
    rebuildSensedBox(*this);
}
