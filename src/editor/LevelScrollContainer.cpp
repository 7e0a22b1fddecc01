/*
 * Clips the list's backdrop and its scrolling rows to a rectangle of the size given at creation.
 */
#include "editor/LevelScrollContainer.h"

#include "editor/LevelOpenScrollNode.h"
#include "engine/render/LayerColor.h"

using namespace engine;

LevelScrollContainer* LevelScrollContainer::create(const Size& size) {
    return createWithInit<LevelScrollContainer>(size);
}

bool LevelScrollContainer::init(const Size& size) {
    if (!ClippingRectNode::init(Rect(0, 0, size.width, size.height))) return false;
    setContentSize(size);
    return true;
}

void LevelScrollContainer::addItems(const std::vector<std::string>& names) {
    // Backdrop and rows are rebuilt on each call, so a pointer taken earlier from getScrollNode
    // must not be used afterwards.
    removeAllChildren();
    addChild(LayerColor::create(Color4B(40, 40, 40, 255), getContentSize().width, getContentSize().height));
    scrollNode = LevelOpenScrollNode::create(getContentSize());
    addChild(scrollNode);
    scrollNode->addItems(names);
}
