/*
 * Builds a spike that waits behind its base and slides it in and out when its trigger zone asks.
 * initWithPoints makes the clip, the sliding node inside it, a disabled body and the zone.
 * showSpike moves the sliding node to the origin and then enables the body; hideSpike waits, then
 * hideSpike2 disables the body and moves the node back. The slides run on spikeNode and the hide
 * timer on the element itself, so stopping one leaves the other alone.
 */
#include "elements/SpikeSurpriseElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/SpikeSurpriseContactElementNode.h"
#include "engine/actions/Action.h"
#include "engine/nodes/HitTest.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ClippingRectNode.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"

using namespace engine;
using elementgeometry::Direction;

namespace {
constexpr float kSize = SpikeSurpriseElementNode::kSize;

// The square the extended spike occupies, as the body's offset from the content centre.
Vec2 bodyOffsetFor(Direction dir) {
    // The enum's integer value is the index, so the rows must keep the order of Direction. The
    // first row, (-12, 0), moves the centre of the 24-unit square from (12, 12) to (0, 12), just
    // above the base.
    const Vec2 kOffsets[] = {{-kSize / 2, 0}, {-kSize / 2, -kSize}, {-kSize, -kSize / 2}, {0, -kSize / 2}};
    return kOffsets[int(dir)];
}
} // namespace

SpikeSurpriseElementNode* SpikeSurpriseElementNode::create() {
    return createWithInit<SpikeSurpriseElementNode>();
}

bool SpikeSurpriseElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kSpikeSurprise);
    direction.reset();
    isShown = false;
    return true;
}

void SpikeSurpriseElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    // A hide timer left from before would otherwise run hideSpike2 on the rebuilt parts.
    stopAllActions();
    isShown = false;
    const Direction dir = elementgeometry::directionFromPoints(p1, p2);
    direction = dir;
    // Zero gives the band in the element's own space; pointing up it is x -50..50, y 0..400.
    clipNode = ClippingRectNode::create(clipRectAt(Vec2::ZERO));
    addChild(clipNode);
    spikeNode = Node::create();
    clipNode->addChild(spikeNode);
    setPosition(p1);
    extent = p2 - p1;

    GameManager* gm = GameManager::shared();
    for (const char* image : {"thorn_backing.png", "thorn.png"}) {
        Sprite* sprite = Sprite::create(gm->getKeptFilenameForTheme(image));
        if (!sprite) continue;
        // The anchor at the bottom centre makes the rotation below turn the picture about its
        // base.
        sprite->setAnchorPoint(Vec2(0.5f, 0));
        spikeNode->addChild(sprite);
    }
    spikeNode->setPosition(getHidePoint());
    spikeNode->setRotation(elementgeometry::rotationFromUp(dir));
    setContentSize(Size(kSize, kSize));

    if (PhysicsBody* old = getPhysicsBody()) {
        old->removeFromWorld();
        setPhysicsBody(nullptr);
    }
    PhysicsBody* body =
        PhysicsBody::createBox(Size(kSize, kSize), PHYSICSBODY_MATERIAL_DEFAULT, bodyOffsetFor(dir));
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
    // Must come after setPhysicsBody, because disableBody looks the body up on the element.
    disableBody();

    if (SpikeSurpriseContactElementNode* zone = SpikeSurpriseContactElementNode::create()) {
        zone->initWithPoints(Vec2::ZERO, Vec2::ZERO);
        // The zone hangs on the element and not on spikeNode: it stays in place during the slide,
        // and its getParent finds this class.
        addChild(zone);
    }
}

bool SpikeSurpriseElementNode::eventBeginContact(bool) {
    if (HeroNode* hero = GameManager::shared()->getHeroNode()) hero->dead(kDeathSpikes);
    return true;
}

bool SpikeSurpriseElementNode::touchInElement(Touch* touch) {
    const Size& s = getContentSize();
    return isTouchOnNode(*this, touch, Rect(Vec2(-s.width / 2, 0), s));
}

Vec2 SpikeSurpriseElementNode::getHidePoint() const {
    // Straight behind the base, opposite to where the spike points.
    if (getIsDown()) return Vec2(0, kHideDistance);
    if (getIsLeft()) return Vec2(kHideDistance, 0);
    if (getIsRight()) return Vec2(-kHideDistance, 0);
    // Up ends here, and so does a spike that has no direction yet.
    return Vec2(0, -kHideDistance);
}

void SpikeSurpriseElementNode::showSpike() {
    if (isShown || !spikeNode) return;
    isShown = true;
    // Ends a retreat still under way, so that two moves do not pull the node in opposite
    // directions.
    spikeNode->stopAllActions();
    spikeNode->runAction(
        Sequence::create(MoveTo::create(kSlideTime, Vec2::ZERO), CallFunc::create([this] { enableBody(); })));
}

void SpikeSurpriseElementNode::hideSpike() {
    stopAllActions();
    runAction(Sequence::create(DelayTime::create(kHideDelay), CallFunc::create([this] { hideSpike2(); })));
}

void SpikeSurpriseElementNode::hideSpike2() {
    isShown = false;
    disableBody();
    if (!spikeNode) return;
    // This also drops an enableBody call still waiting at the end of a slide out, which would make
    // the retracting spike lethal again.
    spikeNode->stopAllActions();
    spikeNode->runAction(MoveTo::create(kSlideTime, getHidePoint()));
}

void SpikeSurpriseElementNode::enableBody() {
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(true);
}

void SpikeSurpriseElementNode::disableBody() {
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
}

Rect SpikeSurpriseElementNode::clipRectAt(const Vec2& world) const {
    // The band stands on the base and reaches out the way the spike points, so the spike
    // is seen only where it has come out. The element is never turned: its own space and the
    // world differ by a shift only.
    const float half = kClipWidth / 2;
    // For a base at (200, 300) this gives x 200 - 50 = 150 and y 300 - 400 = -100, so the band's
    // top edge, at 300, lies on the base.
    if (getIsDown()) return Rect(world.x - half, world.y - kClipLength, kClipWidth, kClipLength);
    if (getIsLeft()) return Rect(world.x - kClipLength, world.y - half, kClipLength, kClipWidth);
    if (getIsRight()) return Rect(world.x, world.y - half, kClipLength, kClipWidth);
    return Rect(world.x - half, world.y, kClipWidth, kClipLength);
}
