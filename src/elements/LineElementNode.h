#pragma once
// The floor line at the bottom of a level, with the level's caption fading away under it.
#include "play/BaseElementNode.h"

class LineElementNode : public BaseElementNode {
  public:
    static constexpr float kHeight = 40;
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // The record's line is the body's top, kHeight above the position. Reporting it keeps a
    // line the editor saves or flips where it was instead of kHeight lower every time.
    engine::Vec2 getP1() override { return BaseElementNode::getP1() + engine::Vec2(0, kHeight); }
};
