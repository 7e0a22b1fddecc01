#pragma once
// A rocket launcher: a harmless pad with a pulsing glow that fires a rocket from its first
// point towards its second at a fixed interval, for as long as it is in the level.
#include "elements/ElementGeometry.h"
#include "play/BaseElementNode.h"

#include <optional>

class FlyRocketNode;

class RocketElementNode : public BaseElementNode {
  public:
    static constexpr int kRocketDrawOrder = 19;  // rockets join the block at the launcher's order
    static constexpr float kFlightLength = 2000; // design units

    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // The 60 x 60 square around the launch point.
    bool touchInElement(engine::Touch* touch) override;
    void update(float dt) override {}

    // Fires one rocket into the launcher's block; the launcher's timer calls it.
    FlyRocketNode* addRocket();

    // Which way the element points; all false until initWithPoints.
    bool getIsUp() const { return direction == elementgeometry::Direction::Up; }
    bool getIsDown() const { return direction == elementgeometry::Direction::Down; }
    bool getIsLeft() const { return direction == elementgeometry::Direction::Left; }
    bool getIsRight() const { return direction == elementgeometry::Direction::Right; }
    float getDelayAddRocket() const { return delayAddRocket; }
    float getSpeedRocket() const { return speedRocket; }
    // Seconds a rocket takes for its whole flight.
    float getFlightTime() const { return 5 / speedRocket; }

  private:
    std::optional<elementgeometry::Direction> direction;
    float delayAddRocket = 0;
    float speedRocket = 0;
};
