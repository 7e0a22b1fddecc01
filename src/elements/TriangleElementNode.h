#pragma once
// A 24 x 24 spike pointing from its first point towards its second; it kills on touch and
// blinks now and then.
#include "play/BaseElementNode.h"

class TriangleElementNode : public BaseElementNode {
  public:
    static constexpr float kSize = 24;
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    bool eventBeginContact(bool heroOnGround) override;
    // The square above the anchor, whatever the orientation.
    bool touchInElement(engine::Touch* touch) override;

    bool getIsUp() const { return isUp; }
    bool getIsDown() const { return isDown; }
    bool getIsLeft() const { return isLeft; }
    bool getIsRight() const { return isRight; }

  private:
    engine::Node* addBlink();
    bool isUp = false, isDown = false, isLeft = false, isRight = false;
};
