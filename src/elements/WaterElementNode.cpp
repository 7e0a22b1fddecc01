/*
 * Lifts a water child with an endless move while the element itself stays at the record's height;
 * run, stop and reset act on that child and do nothing before initWithPoints has made it.
 */
#include "elements/WaterElementNode.h"

#include "elements/ElementKinds.h"
#include "elements/InfinityWaterNode.h"
#include "elements/TuningValue.h"
#include "engine/actions/Action.h"
#include "game/BlockFormat.h"

using namespace engine;

namespace {
constexpr float kDefaultSpeedUp = 1.0f; // what the shipped configuration holds
} // namespace

bool WaterElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kWater);
    // Must be positive, since getRiseStepTime divides by it.
    speedUp = positiveTuningValue("water", "speedUp", kDefaultSpeedUp);
    scheduleUpdate();
    return true;
}

void WaterElementNode::initWithPoints(const Vec2& p1, const Vec2&) {
    removeAllChildren();
    waterNode = nullptr;
    setPosition(Vec2(0, p1.y));
    extent = Vec2(blockformat::kBlockWidth, 0);
    waterNode = InfinityWaterNode::create();
    if (waterNode) addChild(waterNode);
}

void WaterElementNode::run() {
    if (!waterNode) return;
    // Calling run again must not leave two moves on the child.
    waterNode->stopAllActions();
    // With speedUp 2 a step of 20 units takes 0.25 s, so 80 units per second.
    waterNode->runAction(RepeatForever::create(MoveBy::create(getRiseStepTime(), Vec2(0, kRiseStep))));
}

void WaterElementNode::stop() {
    if (waterNode) waterNode->stopAllActions();
}

void WaterElementNode::reset() {
    if (waterNode) waterNode->setPosition(Vec2::ZERO);
}
