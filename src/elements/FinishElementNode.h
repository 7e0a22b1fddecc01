#pragma once
// The finish flag: touching it ends the level well.
#include "play/BaseElementNode.h"

namespace engine {
class Sprite;
}

class FinishElementNode : public BaseElementNode {
  public:
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    bool eventBeginContact(bool heroOnGround) override;

  private:
    engine::Sprite* flagSprite = nullptr;
};
