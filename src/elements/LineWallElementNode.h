#pragma once
// A decorative slanted bar; it has no body, so the hero passes through it.
#include "play/BaseElementNode.h"

class LineWallElementNode : public BaseElementNode {
  public:
    static constexpr float kThickness = 25;
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
};
