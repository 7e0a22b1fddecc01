/*
 * Shows a diamond picture that starts large and transparent, then either lands with effects or
 * appears at once. The landing runs as an action on the picture and ends in playSound, which adds
 * the sparkle to this node, shakes the screen and picks a sound by tag.
 */
#include "menus/DiamondIconNode.h"

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "screens/LevelCompleteLayer.h"
#include "services/SoundManager.h"

using namespace engine;

DiamondIconNode* DiamondIconNode::create() {
    return createWithInit<DiamondIconNode>();
}

bool DiamondIconNode::init() {
    if (!Node::init()) return false;
    iconSprite = Sprite::create("diamond/finish_menu_cristall.png");
    if (iconSprite) {
        iconSprite->setScale(kStartScale);
        iconSprite->setOpacity(0);
        addChild(iconSprite);
    }
    return true;
}

void DiamondIconNode::showWithAnimation(float delay) {
    if (!iconSprite) return;
    // Scale and fade run together for 0.1 seconds after the delay, so with a delay of 0.5
    // playSound runs at 0.6, once the picture is at full size.
    iconSprite->runAction(
        Sequence::create(DelayTime::create(delay),
                         Spawn::create(ScaleTo::create(kLandTime, 1.0f), FadeTo::create(kLandTime, 255)),
                         CallFunc::create([this] { playSound(); })));
}

void DiamondIconNode::showWithoutAnimation() {
    if (!iconSprite) return;
    iconSprite->setOpacity(255);
    iconSprite->setScale(1.0f);
}

void DiamondIconNode::playSound() {
    if (auto* sparkle = SkeletonAnimation::createWithFile("res/json/effectLvlComplete.json",
                                                          "effects/effectLvlComplete.atlas", 0.6f)) {
        sparkle->setPosition(Vec2(0, 2));
        addChild(sparkle);
        sparkle->setAnimation(0, "animation", false);
    }
    // The screen is looked for exactly two levels up; under another parent chain the shake is
    // skipped and the sound still plays.
    Node* parent = getParent();
    if (auto* screen = dynamic_cast<LevelCompleteLayer*>(parent ? parent->getParent() : nullptr))
        screen->shake();
    SoundManager* sound = SoundManager::shared();
    switch (getTag()) {
    case 1:
        sound->finalDiamond1();
        break;
    case 2:
        sound->finalDiamond2();
        break;
    case 3:
        sound->finalDiamond3();
        break;
    default:
        break;
    }
}
