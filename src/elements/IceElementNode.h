#pragma once
// An ice platform: a row of 40-unit tiles laid from the record's left point; each tile reacts
// to the hero by itself, so the element has no body of its own.
#include "play/BaseElementNode.h"

class IceElementNode : public BaseElementNode {
  public:
    bool init() override;
    // One tile per whole 40 units of |x1 - x2|, at most as many as fit across a block; the
    // remainder and the y span are ignored.
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // The row's size lives in `extent`; the node itself keeps a zero content size.
    void setContentSize(const engine::Size& size) override {}
};
