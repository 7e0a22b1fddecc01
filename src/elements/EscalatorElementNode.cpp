/*
 * Builds a framed block with a belt inside and gives the hero extra sideways speed while it stands
 * on top. initWithPoints clears the old children and hands over to setContentSize, which makes the
 * looks, the belt and the body. A landing sets isHeroOn and starts the per-frame update; the end
 * of contact stops it and takes the speed away.
 */
#include "elements/EscalatorElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/FramedLooks.h"
#include "elements/MoveEscalatorNode.h"
#include "elements/SolidBody.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

using namespace engine;

EscalatorElementNode* EscalatorElementNode::create(bool left) {
    return createWithInit<EscalatorElementNode>(left);
}

bool EscalatorElementNode::init(bool left) {
    if (!BaseElementNode::init()) return false;
    isHeroOn = false;
    isLeft = left;
    speed = GameManager::shared()->getValueFromConfig("escalator", "speedMove");
    takeKindIdentity(*this, isLeft ? elementcode::kEscalatorLeft : elementcode::kEscalatorRight);
    outSprite = inSprite = nullptr;
    moveNode = nullptr;
    initSound3DWithId(SoundManager::shared()->escalator());
    return true;
}

void EscalatorElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    // The sprites and the belt were children and are gone now; setContentSize would otherwise work
    // on the old pointers.
    outSprite = inSprite = nullptr;
    moveNode = nullptr;
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    setContentSize(place.size);
}

void EscalatorElementNode::setContentSize(const Size& size) {
    BaseElementNode::setContentSize(size);
    extent = Vec2(size.width, size.height);
    framedlooks::buildFramedLooks(*this, outSprite, inSprite, size);

    if (moveNode) moveNode->removeFromParent();
    moveNode = MoveEscalatorNode::create();
    if (moveNode) {
        addChild(moveNode);
        moveNode->setContentSize(
            Size(size.width - 2 * framedlooks::kFrame, size.height - 2 * framedlooks::kFrame));
        moveNode->setPosition(Vec2(framedlooks::kFrame, framedlooks::kFrame));
        // The sign carries the direction. With a configured speed of 2 a left belt runs at -2, and
        // carryHero turns that into -2 * 50 = -100 units/s. Size and speed are both set before
        // postInit.
        moveNode->setSpeed(isLeft ? -speed : speed);
        moveNode->postInit();
    }
    rebuildSensedBox(*this);
}

void EscalatorElementNode::carryHero() {
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero) return;
    hero->setAddedSpeedX(moveNode ? moveNode->getSpeed() * kCarryFactor : 0);
}

bool EscalatorElementNode::eventBeginContact(bool heroOnGround) {
    // A touch without the ground sensor, such as against the side, is still solid but does not
    // carry.
    if (!heroOnGround) return true;
    isHeroOn = true;
    carryHero();
    scheduleUpdate();
    return true;
}

void EscalatorElementNode::update(float) {
    // Leaving another escalator sets the hero's extra speed to 0, even if the hero already stands
    // on this one; applying it again each frame restores it.
    if (isHeroOn) carryHero();
}

void EscalatorElementNode::eventEndContact() {
    isHeroOn = false;
    unscheduleUpdate();
    if (HeroNode* hero = GameManager::shared()->getHeroNode()) hero->setAddedSpeedX(0);
}
