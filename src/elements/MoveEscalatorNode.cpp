/*
 * Scrolls a row of tiles and keeps it filled by adding one at the entering side and dropping those
 * that have left. The content size, which also sets the clip, and the speed must be set before
 * postInit, because it reads both to lay the first row.
 */
#include "elements/MoveEscalatorNode.h"

#include "engine/render/Sprite.h"

#include <cmath>

using namespace engine;

MoveEscalatorNode* MoveEscalatorNode::create() {
    return createWithInit<MoveEscalatorNode>();
}

bool MoveEscalatorNode::init() {
    if (!ClippingRectNode::init(Rect::ZERO)) return false;
    speed = 0;
    scheduleUpdate();
    return true;
}

Sprite* MoveEscalatorNode::makeTile() const {
    Sprite* tile = Sprite::create(speed <= 0 ? kLeftTile : kRightTile);
    if (tile) tile->setAnchorPoint(Vec2(0, 1));
    return tile;
}

void MoveEscalatorNode::postInit() {
    const Size size = getContentSize();
    float x = 0;
    while (x < size.width) {
        Sprite* tile = makeTile();
        if (!tile) break;
        tile->setPosition(Vec2(x, size.height));
        addChild(tile);
        // Whole-unit steps let neighbours overlap by less than one unit and leave no gap: tiles
        // 64.5 wide start at 0, 64 and 128.
        const float next = std::trunc(x + tile->getContentSize().width);
        if (next <= x) break; // a picture without width would never fill the belt
        x = next;
    }
}

void MoveEscalatorNode::update(float) {
    const Size size = getContentSize();
    float maxX = 0, minX = size.width;
    for (Node* child : getChildren()) {
        child->setPositionX(child->getPositionX() + speed);
        maxX = std::max(maxX, child->getPositionX());
        minX = std::min(minX, child->getPositionX());
    }

    // With width 200, speed -2 and tiles 64 wide, the last tile moves from 192 to 190, so the next
    // one is hung at 254, outside the clip.
    if (speed <= 0) {
        if (maxX < size.width) {
            if (Sprite* tile = makeTile()) {
                tile->setPosition(Vec2(maxX + tile->getContentSize().width, size.height));
                addChild(tile);
            }
        }
        for (Node* child : getChildren()) {
            if (child->getPositionX() + child->getContentSize().width < -kTrailingMargin) {
                // Removal changes the list being walked, so the loop must stop here; at most one
                // tile goes per frame.
                removeChild(child);
                break;
            }
        }
    } else {
        if (minX > -kTrailingMargin) {
            if (Sprite* tile = makeTile()) {
                tile->setPosition(Vec2(minX - tile->getContentSize().width, size.height));
                addChild(tile);
            }
        }
        for (Node* child : getChildren()) {
            if (child->getPositionX() > size.width) {
                removeChild(child);
                break;
            }
        }
    }
}

void MoveEscalatorNode::setContentSize(const Size& size) {
    ClippingRectNode::setContentSize(size);
    setClippingRegion(Rect(0, 0, size.width, size.height));
}
