/*
 * Builds two lamps and a spark that shuttles between them. initWithPoints discards earlier lamps
 * and spark, places the element by the corners of its points and queues addMid as an action,
 * because the spark goes into the parent block, which need not exist yet. The spark is thus a
 * sibling of this element, held by a retained pointer and removed by the destructor. For the
 * editor, touchInElement records in moveFirstLamp which lamp was picked, and the next setPosition
 * reads it to move the whole element or lamp B alone.
 */
#include "elements/LightningElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/MidLightningNode.h"
#include "elements/PairedPartDrag.h"
#include "elements/TuningValue.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/Event.h"
#include "engine/nodes/HitTest.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"

#include <cmath>

using namespace engine;

namespace {
const char* const kLampImage = "lightning_lamp.png"; // theme image
const char* const kSparkleImage = "newThemes/lightning.png";
const Vec2 kLampAnchor(0.5f, 0.27f);
constexpr int kLampZ = 5;
constexpr int kAddMidActionTag = 0x11a0;
// A factor that keeps the spark moving when the configuration has none (or nonsense).
constexpr float kFallbackSpeedMove = 1;
} // namespace

LightningElementNode::~LightningElementNode() {
    // A spark without its lamps has no business in the level, and its shuttle calls back here.
    if (midNode) {
        midNode->stopAllActions();
        midNode->removeFromParent();
        setRetained(midNode, static_cast<MidLightningNode*>(nullptr));
    }
}

bool LightningElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kLightning);
    moveFirstLamp = true;
    // Zero would make a leg endless (the spark frozen at lamp A), a negative one meaningless.
    speedMove = positiveTuningValue("lightning", "speedMove", kFallbackSpeedMove);
    return true;
}

void LightningElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    // The lamps are children, so their pointers die with them. lampB must be null before the
    // setPosition below, which would otherwise treat the placement as an editor drag.
    removeAllChildren();
    lampA = lampB = nullptr;
    // A rebuilt lightning keeps one spark: the old one leaves the block, a pending one is dropped.
    stopAllActionsByTag(kAddMidActionTag);
    if (midNode) {
        midNode->removeFromParent();
        setRetained(midNode, static_cast<MidLightningNode*>(nullptr));
    }

    const elementgeometry::RectPlacement r = elementgeometry::rectFromPoints(p1, p2);
    setPosition(r.position);
    // Lamp B's offset from lamp A in element space; setPosition keeps it up to date during drags.
    extent = Vec2(r.size.width, r.size.height);

    const std::string lampFile = GameManager::shared()->getKeptFilenameForTheme(kLampImage);
    lampA = Sprite::create(lampFile);
    if (lampA) {
        lampA->setAnchorPoint(kLampAnchor);
        addChild(lampA, kLampZ);
    }
    lampB = Sprite::create(lampFile);
    if (lampB) {
        lampB->setAnchorPoint(kLampAnchor);
        lampB->setPosition(extent);
        lampB->setRotation(180);
        addChild(lampB, kLampZ);
    }
    if (!lampA || !lampB) logf(LogLevel::Warning, "lightning: lamp image %s missing", lampFile.c_str());
    addParticles(lampA);
    addParticles(lampB);

    // Runs once as an action, after the caller has had the chance to add this element to a block.
    // The tag lets a rebuild cancel it.
    Action* makeSpark = runAction(CallFunc::create([this] { addMid(); }));
    if (makeSpark) makeSpark->setTag(kAddMidActionTag);

    // The size is one lamp's picture, not the span between the lamps; touchInElement uses it as
    // the pick area for both.
    setContentSize(lampA ? lampA->getContentSize() : Size::ZERO);
}

void LightningElementNode::addParticles(Sprite* lamp) {
    if (!lamp) return;
    const Size s = lamp->getContentSize();
    const Vec2 at[2] = {Vec2(0.2f * s.width, 0.6f * s.height), Vec2(0.8f * s.width, 0.6f * s.height)};
    for (int i = 0; i < 2; ++i) {
        Sprite* sparkle = Sprite::create(kSparkleImage);
        if (!sparkle) return;
        sparkle->setPosition(at[i]);
        sparkle->setFlippedX(i == 1);
        sparkle->setOpacity(0);
        lamp->addChild(sparkle);
        // Drawn once per sparkle, so its rhythm then repeats unchanged. For example, a = 5 gives
        // 0.5 s dark and b = 5 gives 0.15 s lit, plus two fades of 0.05 s.
        const int a = int(engine::random() % 11), b = int(engine::random() % 11);
        const float off = (10 + a) / 30.0f, on = (10 + b) / 100.0f;
        sparkle->runAction(
            RepeatForever::create(Sequence::create(DelayTime::create(off), FadeTo::create(0.05f, 255),
                                                   DelayTime::create(on), FadeTo::create(0.05f, 0))));
    }
}

void LightningElementNode::addMid() {
    Node* block = getParent();
    if (!block) {
        log(LogLevel::Warning, "lightning: no block to put the spark in");
        return;
    }
    if (midNode) return; // one spark per lightning

    // Both ends are in block space and fixed here for the whole shuttle. With position (100, 100),
    // extent (200, 300) and a zero auxPoint, the spark runs from (100, 120) to (300, 380).
    const Vec2 start = getPosition() + auxPoint + Vec2(0, kSparkLampGap);
    const Vec2 end = getPosition() + Vec2(extent.x, extent.y - kSparkLampGap);
    MidLightningNode* spark = MidLightningNode::create();
    if (!spark) return;
    setRetained(midNode, spark);
    midNode->setPosition(start);
    block->addChild(midNode);

    // The time does not depend on the distance, so lamps further apart make a faster spark. A
    // speedMove of 1.5 gives 2 s per leg.
    const float leg = getLegTime();
    midNode->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(leg, end), CallFunc::create([this] { flipMid(); }),
                         MoveTo::create(leg, start), CallFunc::create([this] { flipMid(); }))));
}

// Runs after each leg; two flips restore the sign, so every round trip starts the same way up.
void LightningElementNode::flipMid() {
    if (midNode) midNode->setScaleY(-midNode->getScaleY());
}

bool LightningElementNode::touchInElement(Touch* touch) {
    const float w = getContentSize().width, h = getContentSize().height;
    // Centred on the element's origin, where lamp A stands. Lamp A is tested first and wins where
    // the areas overlap; a miss leaves moveFirstLamp as it was.
    if (isTouchOnNode(*this, touch, Rect(-w / 2, -h / 2, w, h))) {
        moveFirstLamp = true;
        return true;
    }
    if (lampB) {
        const Vec2 b = lampB->getPosition();
        if (isTouchOnNode(*this, touch, Rect(b.x - w / 2, b.y - h / 2, w, h))) {
            moveFirstLamp = false;
            return true;
        }
    }
    return false;
}

void LightningElementNode::setPosition(const Vec2& position) {
    if (!lampB) {
        BaseElementNode::setPosition(position);
        return;
    }
    // With the element at (100, 100) and lamp B at (200, 50), a drag to (130, 100) gives lamp B
    // (170, 50) if the whole element moves, so it stays at (300, 150) in the block. Otherwise the
    // element stays and lamp B goes to (230, 50).
    const elementdrag::PairedPlaces to =
        elementdrag::dragPairedPart(getPosition(), lampB->getPosition(), position, moveFirstLamp);
    lampB->setPosition(to.part);
    BaseElementNode::setPosition(to.element);
    auxPoint = Vec2::ZERO;
    extent = to.part;
}
