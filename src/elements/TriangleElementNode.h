#pragma once
// A 24 x 24 spike pointing from its first point towards its second; it kills on touch and
// blinks now and then.
#include "elements/ElementGeometry.h"
#include "play/BaseElementNode.h"

#include <optional>

class TriangleElementNode : public BaseElementNode {
  public:
    static constexpr float kSize = 24;
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    bool eventBeginContact(bool heroOnGround) override;
    // The square above the anchor, whatever the orientation.
    bool touchInElement(engine::Touch* touch) override;

    // Which way the element points; all false until initWithPoints.
    bool getIsUp() const { return direction == elementgeometry::Direction::Up; }
    bool getIsDown() const { return direction == elementgeometry::Direction::Down; }
    bool getIsLeft() const { return direction == elementgeometry::Direction::Left; }
    bool getIsRight() const { return direction == elementgeometry::Direction::Right; }

  private:
    engine::Node* addBlink();
    std::optional<elementgeometry::Direction> direction;
};
