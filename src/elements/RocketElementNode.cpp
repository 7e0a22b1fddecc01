/*
 * Fires rockets on a repeating timer started in init, while initWithPoints sets the direction and
 * builds the pad and its glow. Each rocket is added to the launcher's parent block, not to the
 * launcher, and then flies and removes itself through its own actions. The direction is read at
 * every shot, so a rebuilt launcher uses its new one from the next rocket on.
 */
#include "elements/RocketElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/FlyRocketNode.h"
#include "elements/TuningValue.h"
#include "engine/actions/Action.h"
#include "engine/events/Event.h"
#include "engine/nodes/HitTest.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"

using namespace engine;
using elementgeometry::Direction;

namespace {
// What the shipped configuration holds, for a configuration that lacks the values.
constexpr float kDefaultDelayAddRocket = 2.5f;
// Gives a flight of 5 / 1.5, about 3.33 s, so a rocket covers its 2000 units at 600 per second.
constexpr float kDefaultSpeedRocket = 1.5f;
constexpr float kGlowPulse = 0.2f;
constexpr uint8_t kGlowDim = 100;
constexpr float kPadExtraHeight = 20;
constexpr float kTouchHalf = 30;
} // namespace

bool RocketElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kRocket);
    direction.reset();
    delayAddRocket = positiveTuningValue("rocket", "delayAddRocket", kDefaultDelayAddRocket);
    speedRocket = positiveTuningValue("rocket", "speedRocket", kDefaultSpeedRocket);
    // The delay comes first, so the first rocket leaves one full interval after init, not at once.
    runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(delayAddRocket), CallFunc::create([this] { addRocket(); }))));
    scheduleUpdate();
    return true;
}

void RocketElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    const Direction dir = elementgeometry::directionFromPoints(p1, p2);
    direction = dir;
    const float rotation = elementgeometry::rotationFromUp(dir);
    // The launch point is p1 itself, not the corner of a rectangle, because the order of the
    // points carries the direction.
    setPosition(p1);
    extent = p2 - p1;

    GameManager* gm = GameManager::shared();
    Sprite* glow = Sprite::create(gm->getKeptFilenameForTheme("rockets_lightning_bg.png"));
    if (glow) {
        // A negative anchor holds the picture off the origin, so the rotation swings it around the
        // launch point: one 50 units tall starts 40 units away.
        glow->setAnchorPoint(Vec2(0.5f, -0.8f));
        addChild(glow);
        glow->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(kGlowPulse, kGlowDim), FadeTo::create(kGlowPulse, 255))));
        glow->setRotation(rotation);
    }
    Sprite* pad = Sprite::create(gm->getKeptFilenameForTheme("rockets_start_place.png"));
    Size padSize;
    if (pad) {
        pad->setAnchorPoint(Vec2(0.5f, -0.18f));
        addChild(pad);
        pad->setRotation(rotation);
        padSize = pad->getContentSize();
    }
    // Without a pad picture the size is 0 x 20; picking still works, as touchInElement uses its
    // own fixed square.
    setContentSize(Size(padSize.width, padSize.height + kPadExtraHeight));
}

bool RocketElementNode::touchInElement(Touch* touch) {
    return isTouchOnNode(*this, touch, Rect(-kTouchHalf, -kTouchHalf, 2 * kTouchHalf, 2 * kTouchHalf));
}

FlyRocketNode* RocketElementNode::addRocket() {
    Node* block = getParent();
    // Without a block the shot is skipped, and the timer simply tries again after the next
    // interval.
    if (!block) return nullptr;
    FlyRocketNode* rocket = FlyRocketNode::create();
    if (!rocket) return nullptr;
    rocket->setPosition(getPosition());
    rocket->setStarPosition(getPosition());
    block->addChild(rocket, kRocketDrawOrder);

    // A launcher not built yet fires upwards.
    const Direction dir = direction.value_or(Direction::Up);
    const Vec2 way = elementgeometry::unitVector(dir);
    rocket->setRotation(elementgeometry::rotationFromUp(dir));
    rocket->setPointAngle(way);
    // The way is a unit vector, so every direction gets the same flight length. At the default
    // values a second rocket starts before the first is gone, 2.5 s against 3.33 s.
    rocket->runAction(
        Sequence::create(MoveBy::create(getFlightTime(), way * kFlightLength), RemoveSelf::create()));
    return rocket;
}
