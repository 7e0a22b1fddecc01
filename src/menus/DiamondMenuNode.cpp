/*
 * Keeps one picture child that matches the node's name, which doubles as its type. create leaves
 * the node empty and named unknown; initWithType gives it the first picture, and changeType later
 * swaps in another with a short animation.
 */
#include "menus/DiamondMenuNode.h"

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"

using namespace engine;

DiamondMenuNode* DiamondMenuNode::create() {
    return createWithInit<DiamondMenuNode>();
}

bool DiamondMenuNode::init() {
    if (!Node::init()) return false;
    picture = nullptr;
    setName(kUnknown);
    skinName.clear();
    setCascadeOpacityEnabled(true);
    return true;
}

Sprite* DiamondMenuNode::getSpriteFromType(const std::string& type) {
    const bool gift = type == kSurprise || type == kSurpriseLocked;
    const char* file = type == kDiamond          ? "diamond/finish_menu_cristall_small.png"
                       : type == kDiamondLocked  ? "diamond/finish_menu_cristall_small_non_active.png"
                       : type == kSurprise       ? "diamond/level_complite_gift_img.png"
                       : type == kSurpriseLocked ? "diamond/level_complite_gift_img_non_active.png"
                                                 : nullptr;
    // An unknown type gives null, and both callers then leave the node's name as it was.
    if (!file) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (sprite && gift) {
        sprite->setAnchorPoint(Vec2(0.5f, 0.4f));
        sprite->setScale(0.8f);
    }
    return sprite;
}

bool DiamondMenuNode::initWithType(const std::string& type) {
    picture = getSpriteFromType(type);
    if (!picture) return false;
    addChild(picture);
    setName(type);
    return true;
}

void DiamondMenuNode::changeType(const std::string& type) {
    if (getName() == type) return;
    Sprite* next = getSpriteFromType(type);
    if (!next) return;
    addChild(next);
    setName(type);
    // The resting scale is read before the pop, because gifts rest at 0.8 and diamonds at 1. A
    // gift grows to 1.2 and turns transparent; a diamond goes to 1.5 and back.
    const float s = next->getScaleX();
    if (type == kSurprise) {
        next->runAction(Sequence::create(ScaleTo::create(0.2f, s * 1.5f), FadeTo::create(1.0f / 60, 0)));
    } else {
        next->runAction(Sequence::create(ScaleTo::create(0.1f, s * 1.5f), ScaleTo::create(0.1f, s)));
    }
    // The old picture goes only once its replacement exists.
    if (picture) picture->removeFromParent();
    picture = next;
}
