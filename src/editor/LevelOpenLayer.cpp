/*
 * Builds the list of blocks at a point the caller gives, and takes it down again. The order of
 * calls matters: create, then initForPoint, which makes the panel, then postInit, which reads the
 * names from the level dictionary and hands them to a scroll container inside that panel. Closing
 * detaches the layer but leaves its memory until the frame ends, because the call can come from
 * its own key listener or from a row inside it.
 */
#include "editor/LevelOpenLayer.h"

#include "editor/LevelScrollContainer.h"
#include "editor/PopupKeys.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"

#include <algorithm>

using namespace engine;

LevelOpenLayer* LevelOpenLayer::create() {
    return createWithInit<LevelOpenLayer>();
}

LevelOpenLayer::~LevelOpenLayer() {
    removePopupKeys(this, keys);
}

bool LevelOpenLayer::init() {
    if (!ModalLayer::init()) return false;
    panelSize = Size(kPanelWidth, kPanelHeight);
    keys = addPopupKeys(this, [this](KeyCode k) {
        if (k == KeyCode::KEY_ESCAPE) close();
    });
    return true;
}

void LevelOpenLayer::initForPoint(const Vec2& p) {
    float pointerY = p.y, pointerHeight = 0;
    if (Sprite* pointer = Sprite::create("editor/triangle.png")) {
        pointerHeight = pointer->getContentSize().height;
        pointerY = p.y - pointerHeight / 2;
        pointer->setPosition(Vec2(p.x, pointerY));
        addChild(pointer, 2);
    }
    LayerColor* panel = LayerColor::create(Color4B(255, 255, 255, 255), panelSize.width, panelSize.height);
    // Kept on screen whichever button it hangs from.
    const float x = std::min(std::max(20.0f, p.x - panelSize.width / 2), winSize.width - panelSize.width - 4);
    // The panel's top meets the pointer's lower edge. With p.y at 600 and a pointer 20 high,
    // pointerY is 590, the panel's bottom 590 - 10 - 408 = 172 and its top 580. Without the
    // picture the height stays 0 and the panel hangs straight from p.y.
    panel->setPosition(Vec2(x, pointerY - pointerHeight / 2 - panelSize.height));
    addChild(panel, 1);
    innerPanel = LayerColor::create(Color4B(150, 150, 150, 255), panelSize.width - 8, panelSize.height - 8);
    innerPanel->setPosition(Vec2(4, 4));
    panel->addChild(innerPanel);
}

void LevelOpenLayer::postInit() {
    if (!innerPanel) return;
    container = LevelScrollContainer::create(innerPanel->getContentSize());
    container->setPosition(Vec2::ZERO);
    innerPanel->addChild(container);
    std::vector<std::string> names;
    if (PlistDict* dict = GameManager::shared()->getDataDict()) {
        if (const Value* blocks = dict->get().find("blocks");
            blocks && blocks->getType() == Value::Type::VECTOR) {
            for (const Value& b : blocks->asValueVector()) {
                // Entries that are no map, or have no string name, are left out, so a row's index
                // need not match the block's index in the dictionary.
                if (b.getType() != Value::Type::MAP) continue;
                const Value* name = b.asValueMap().find("name");
                if (name && name->getType() == Value::Type::STRING) names.push_back(name->asString());
            }
        }
    }
    container->addItems(names);
}

void LevelOpenLayer::close() {
    // Called from its own listeners: alive to the frame's end.
    retain();
    autorelease();
    removeFromParent();
}
