/*
 * Puts one window-sized, pictureless menu item into a pop-up and hands each click it receives to
 * the subclass's anyClick.
 */
#include "screens/ModalLayer.h"

#include "engine/base/Director.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"

using namespace engine;

bool ModalLayer::init() {
    if (!Layer::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    MenuItem* catchAll = MenuItem::create([this](Ref* sender) { anyClick(sender); });
    catchAll->setContentSize(winSize);
    catchAll->setAnchorPoint(Vec2(0.5f, 0.5f));
    catchAll->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
    Menu* menu = Menu::create();
    menu->addChild(catchAll);
    menu->setTag(kCatchAllMenuTag);
    // With the menu at the origin, the item's centre coordinates are the layer's own.
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    return true;
}
