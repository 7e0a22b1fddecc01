#pragma once
// The floor line at the bottom of a level, with the level's caption fading away under it.
#include "play/BaseElementNode.h"

class LineElementNode : public BaseElementNode {
public:
    static constexpr float kHeight = 40;
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
};
