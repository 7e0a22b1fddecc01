#include "elements/JumpElementNode.h"

#include "elements/ElementKinds.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/HitTest.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {
const char* const kPadImage = "newThemes/elements/jump/skin1_tramplin.png";
const char* const kBackingImage = "newThemes/elements/jump/skin1_tramplinBacking.png";
// The pad picture's size, used when the picture is missing so the body still sits on the pad.
const Size kPadFallbackSize(40, 18);
// The body does not follow the picture: a fixed slab across the pad's middle.
const Size kBodySize(30, 10);
const Vec2 kBodyOffset(-20, -10);
} // namespace

bool JumpElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kJump);
    return true;
}

void JumpElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    setPosition(p1);
    extent = p2 - p1;

    Sprite* pad = Sprite::create(kPadImage);
    if (pad) {
        pad->setAnchorPoint(Vec2(0.5f, 0));
        addChild(pad);
    } else {
        logf(LogLevel::Warning, "JumpElementNode: %s is missing; the pad is invisible but still throws",
             kPadImage);
    }
    if (Sprite* backing = Sprite::create(kBackingImage)) {
        backing->setAnchorPoint(Vec2(0.5f, 0));
        backing->setOpacity(150);
        addChild(backing);
        backing->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.15f, 1.0f, 0.5f), ScaleTo::create(0.05f, 1.0f, 1.0f))));
    }
    const Size padSize = pad ? pad->getContentSize() : kPadFallbackSize;
    setContentSize(Size(padSize.width, padSize.height + 20));

    PhysicsBody* body = PhysicsBody::createBox(kBodySize, PHYSICSBODY_MATERIAL_DEFAULT, kBodyOffset);
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

bool JumpElementNode::eventBeginContact(bool) {
    // A dead hero's fragments reach the pad too; they must not launch what is left of it.
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero || hero->getIsDead()) return false;
    hero->jump(kPadImpulse);
    SoundManager::shared()->tramplin();
    return false;
}

bool JumpElementNode::touchInElement(Touch* touch) {
    const Size& s = getContentSize();
    return isTouchOnNode(*this, touch, Rect(Vec2(-s.width / 2, 0), s));
}
