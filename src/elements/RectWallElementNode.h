#pragma once
// A piece of the side walls the block puts up both edges of every level; it knocks when
// the hero touches it.
#include "play/BaseElementNode.h"

namespace engine {
class Sprite;
}

class RectWallElementNode : public BaseElementNode {
  public:
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    void setContentSize(const engine::Size& size) override;
    bool eventBeginContact(bool heroOnGround) override;

  private:
    engine::Sprite* wallSprite = nullptr;
};
