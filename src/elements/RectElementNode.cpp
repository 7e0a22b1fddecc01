#include "elements/RectElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/SolidBody.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"

using namespace engine;

namespace {
void stretch(Sprite* s, float w, float h) {
    if (!s) return;
    const Size img = s->getContentSize();
    if (img.width > 0 && img.height > 0) s->setScale(w / img.width, h / img.height);
}
} // namespace

bool RectElementNode::init() {
    if (!BaseElementNode::init()) return false;
    setName("rect");
    setTag(40);
    outSprite = inSprite = nullptr;
    return true;
}

void RectElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    outSprite = inSprite = nullptr;
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    setContentSize(place.size);
}

void RectElementNode::setContentSize(const Size& size) {
    BaseElementNode::setContentSize(size);
    extent = Vec2(size.width, size.height);
    if (!outSprite && !inSprite) {
        GameManager* gm = GameManager::shared();
        outSprite = Sprite::create(gm->getFilenameForTheme("block_out.png"));
        inSprite = Sprite::create(gm->getFilenameForTheme("block_in.png"));
        if (outSprite) {
            outSprite->setAnchorPoint(Vec2::ZERO);
            addChild(outSprite);
        }
        if (inSprite) {
            inSprite->setAnchorPoint(Vec2::ZERO);
            inSprite->setPosition(Vec2(kFrame, kFrame));
            addChild(inSprite);
        }
    }
    stretch(outSprite, size.width, size.height);
    stretch(inSprite, size.width - 2 * kFrame, size.height - 2 * kFrame);
    rebuildSensedBox(*this);
}
