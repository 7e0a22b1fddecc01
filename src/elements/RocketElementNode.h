#pragma once
// A rocket launcher: a harmless pad with a pulsing glow that fires a rocket from its first
// point towards its second at a fixed interval, for as long as it is in the level.
#include "play/BaseElementNode.h"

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

    bool getIsUp() const { return isUp; }
    bool getIsDown() const { return isDown; }
    bool getIsLeft() const { return isLeft; }
    bool getIsRight() const { return isRight; }
    float getDelayAddRocket() const { return delayAddRocket; }
    float getSpeedRocket() const { return speedRocket; }
    // Seconds a rocket takes for its whole flight.
    float getFlightTime() const { return 5 / speedRocket; }

  private:
    bool isUp = false, isDown = false, isLeft = false, isRight = false;
    float delayAddRocket = 0;
    float speedRocket = 0;
};
