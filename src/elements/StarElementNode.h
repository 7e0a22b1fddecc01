#pragma once
// A diamond: collected by touching it, it vanishes with its animation and adds one to the
// attempt's count. The hero passes through it.
#include "play/BaseElementNode.h"

namespace engine {
class SkeletonAnimation;
}

class StarElementNode : public BaseElementNode {
  public:
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    bool eventBeginContact(bool heroOnGround) override;

  private:
    engine::SkeletonAnimation* diamondAnimation = nullptr;
};
