#pragma once
// The invisible trigger zone of a spike surprise: 400 x 50 above the spike's position. The
// hero passes through it; entering and leaving tell the spike (its parent) to show or hide.
#include "play/BaseElementNode.h"

class SpikeSurpriseContactElementNode : public BaseElementNode {
  public:
    static constexpr float kZoneWidth = 400;
    static constexpr float kZoneHeight = 50;

    // An initialised, autoreleased zone (no name, no tag), or null.
    static SpikeSurpriseContactElementNode* create();
    // The points are not used: the zone always stands on the spike's position.
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Not solid: the hero passes through.
    bool eventBeginContact(bool heroOnGround) override;
    void eventEndContact() override;
    // The editor never picks the zone.
    bool touchInElement(engine::Touch* touch) override { return false; }
};
