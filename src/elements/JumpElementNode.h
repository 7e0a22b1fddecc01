#pragma once
// A jump pad: the moment the hero touches it, the hero is thrown upward with a strong jump,
// in mid-air as well. The hero passes through it.
#include "play/BaseElementNode.h"

class JumpElementNode : public BaseElementNode {
  public:
    // Vertical speed the pad gives the hero, design units per second (the hero's mass is 1).
    static constexpr int kPadImpulse = 1092;

    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    bool eventBeginContact(bool heroOnGround) override;
    // The pad's rectangle above its anchor, which sits at the middle of its bottom edge.
    bool touchInElement(engine::Touch* touch) override;
};
