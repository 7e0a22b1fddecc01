/*
 * Sends a living hero from the entry portal at the element's origin to the exit, a child placed at
 * extent. A contact moves the hero, plays the sound, pulses both portals and opens the exit a
 * moment later. For dragging, touchInElement notes in moveEntry which portal was picked, and
 * setPosition reads it, so the pick must come before the drag.
 */
#include "elements/TeleportElementNode.h"

#include "elements/ElementKinds.h"
#include "engine/actions/Action.h"
#include "engine/nodes/HitTest.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {
const char* const kPortalSkeleton = "res/json/portal.json";
const char* const kPortalAtlas = "newThemes/elements/portal/portal.atlas";
constexpr float kPortalSkeletonScale = 0.4f;
constexpr float kPortalSide = 50;
constexpr float kBodySide = 40;

SkeletonAnimation* makePortal(const char* idle) {
    SkeletonAnimation* portal =
        SkeletonAnimation::createWithFile(kPortalSkeleton, kPortalAtlas, kPortalSkeletonScale);
    if (!portal) return nullptr;
    portal->setScaleX(TeleportElementNode::kPortalScaleX);
    portal->setAnimation(0, idle, true);
    return portal;
}

// Squeeze (or swell) by `factor` and back, from the portal's resting scale: a pulse cut short
// by the next teleport must not leave the portal at an in-between size.
void pulse(Node* portal, float delay, float factor) {
    if (!portal) return;
    portal->stopAllActions();
    const float sx = TeleportElementNode::kPortalScaleX, sy = 1.0f;
    portal->setScale(sx, sy);
    // With factor 0.5, x goes 0.6, 0.3, 0.6 and y goes 1, 0.5, 1, each way taking 0.1 s.
    portal->runAction(Sequence::create(DelayTime::create(delay),
                                       ScaleTo::create(0.1f, factor * sx, factor * sy),
                                       ScaleTo::create(0.1f, sx, sy)));
}

} // namespace

TeleportElementNode* TeleportElementNode::create() {
    return createWithInit<TeleportElementNode>();
}

bool TeleportElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kTeleport);
    moveEntry = true;
    return true;
}

void TeleportElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    // Must be cleared before setPosition below, which would otherwise take its dragging branch and
    // move an exit portal that has just been removed.
    entryPortal = exitPortal = nullptr;
    setPosition(p1);
    extent = p2 - p1;

    // Without the portal files the teleport still carries the hero; it is only not drawn.
    entryPortal = makePortal("1");
    if (entryPortal) {
        entryPortal->setPosition(Vec2::ZERO);
        addChild(entryPortal);
    }
    exitPortal = makePortal("2");
    if (exitPortal) {
        // A child's position is relative to the element: with p1 (100, 50) and p2 (400, 250) the
        // exit sits at (300, 200).
        exitPortal->setPosition(extent);
        addChild(exitPortal);
    }
    setContentSize(Size(kPortalSide, kPortalSide));

    // The offset centres the body on the origin; at 40 wide inside the 50-unit square it leaves 5
    // units free on each side.
    PhysicsBody* body = PhysicsBody::createBox(Size(kBodySide, kBodySide), PHYSICSBODY_MATERIAL_DEFAULT,
                                               Vec2(-kPortalSide / 2, -kPortalSide / 2));
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

bool TeleportElementNode::eventBeginContact(bool) {
    // A dead hero's fragments touch the entry too; they must not send the remains away.
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero || hero->getIsDead()) return false;
    hero->goToTeleportPoint(getP2());
    SoundManager::shared()->teleportIn();
    // Runs on the element, because pulse stops all actions of the portal it is given and would
    // drop this call.
    runAction(Sequence::create(DelayTime::create(0.15f), CallFunc::create([this] { openTeleport(); })));
    pulse(entryPortal, 0, 0.5f);
    pulse(exitPortal, 0.3f, 1.8f);
    return false;
}

void TeleportElementNode::openTeleport() {
    if (exitPortal) exitPortal->addAnimation(1, "Open", false, 0);
}

bool TeleportElementNode::touchInElement(Touch* touch) {
    const Size& s = getContentSize();
    const Vec2 corner(-s.width / 2, -s.height / 2);
    // The entry is tested first, so it wins where the two squares overlap.
    if (isTouchOnNode(*this, touch, Rect(corner, s))) {
        moveEntry = true;
        return true;
    }
    if (exitPortal && isTouchOnNode(*this, touch, Rect(corner + exitPortal->getPosition(), s))) {
        moveEntry = false;
        return true;
    }
    return false;
}

void TeleportElementNode::setPosition(const Vec2& position) {
    if (!exitPortal) {
        // Being built, or drawn without portals: the element simply moves.
        BaseElementNode::setPosition(position);
        return;
    }
    if (moveEntry) {
        // Reads the old position, so it must run before the element moves. Going from (100, 50) to
        // (120, 50) turns an exit offset of (300, 200) into (280, 200), which is still (400, 250)
        // in the block.
        exitPortal->setPosition(getPosition() + exitPortal->getPosition() - position);
        BaseElementNode::setPosition(position);
    } else {
        // The element stays where it is; the gap between the requested position and its own is the
        // step added to the exit.
        exitPortal->setPosition(exitPortal->getPosition() + position - getPosition());
    }
    auxPoint = Vec2::ZERO;
    // Keeps extent equal to second point minus first, as initWithPoints set it.
    extent = exitPortal->getPosition();
}
