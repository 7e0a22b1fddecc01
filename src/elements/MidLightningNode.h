#pragma once
// The spark that shuttles between a lightning's lamps: a small lethal body carrying the
// electric hum, whose volume follows the hero's distance. The lightning element adds it to
// its block and moves it; it has no placement of its own.
#include "play/BaseElementNode.h"

class MidLightningNode : public BaseElementNode {
  public:
    static constexpr float kSide = 30; // design units, body and content square

    // An initialised, autoreleased spark, or null.
    static MidLightningNode* create();
    bool init() override;
    void initWithPoints(const engine::Vec2&, const engine::Vec2&) override {}
    // Touching the spark is the electro death.
    bool eventBeginContact(bool heroOnGround) override;
};
