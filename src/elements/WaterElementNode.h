#pragma once
// Rising water: spans the whole block from its record's height and climbs at a steady
// speed from the first frame, drowning the hero that it reaches.
#include "play/BaseElementNode.h"

class InfinityWaterNode;

class WaterElementNode : public BaseElementNode {
  public:
    static constexpr float kRiseStep = 20; // design units per step of the rise

    bool init() override;
    void update(float dt) override {}
    // Only the first point's height counts; the water is always the block's full width.
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Back to the starting height.
    void reset() override;
    // Starts (again) rising at 40 x speedUp units per second.
    void run() override;
    // Holds the water at its current height.
    void stop() override;

    float getSpeedUp() const { return speedUp; }
    InfinityWaterNode* getWaterNode() const { return waterNode; }
    // Seconds per rise step.
    float getRiseStepTime() const { return 0.5f / speedUp; }

  private:
    float speedUp = 0;
    InfinityWaterNode* waterNode = nullptr; // a child
};
