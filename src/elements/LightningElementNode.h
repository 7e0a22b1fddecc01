#pragma once
// Two lamps with a spark shuttling between them; the spark kills on touch, the lamps are
// harmless. The record's points are the lamps' corners: lamp A at the lower-left, lamp B
// (upside down) at the upper-right. The spark is a separate element in the block, made once
// the lightning is there, and runs one leg in 3 / "lightning"."speedMove" seconds.
#include "play/BaseElementNode.h"

namespace engine {
class Sprite;
}

class MidLightningNode;

class LightningElementNode : public BaseElementNode {
  public:
    // Seconds of one leg at speed factor 1; and 20 design units between a lamp and the spark's turn.
    static constexpr float kLegTimeAtSpeedOne = 3;
    static constexpr float kSparkLampGap = 20;

    ~LightningElementNode() override;
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // The lamps keep no movement bookkeeping.
    void update(float) override {}

    // Two blinking sparkles on `lamp`, each with its own fixed rhythm.
    void addParticles(engine::Sprite* lamp);
    // Makes the spark in the block and starts its shuttle; needs the block as parent.
    void addMid();
    // The spark turns upside down at each end of its way.
    void flipMid();

    // The editor's pick: lamp A selects the whole element, lamp B lamp B alone.
    bool touchInElement(engine::Touch* touch) override;
    // The editor's drag: the whole element (lamp B keeps its place in the block), or only lamp B.
    using BaseElementNode::setPosition;
    void setPosition(const engine::Vec2& position) override;

    engine::Sprite* getLampA() const { return lampA; }
    engine::Sprite* getLampB() const { return lampB; }
    MidLightningNode* getMidNode() const { return midNode; }
    bool getMoveFirstLamp() const { return moveFirstLamp; }
    float getSpeedMove() const { return speedMove; }
    // Seconds of one leg of the spark.
    float getLegTime() const { return kLegTimeAtSpeedOne / speedMove; }

  private:
    engine::Sprite* lampA = nullptr;
    engine::Sprite* lampB = nullptr;
    // Retained: the spark lives in the block, where others may remove it before we go.
    MidLightningNode* midNode = nullptr;
    bool moveFirstLamp = true;
    float speedMove = 1;
};
