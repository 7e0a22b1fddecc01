#pragma once
// A framed solid block: a frame picture with the fill three units inside it.
#include "play/BaseElementNode.h"

namespace engine {
class Sprite;
}

class RectElementNode : public BaseElementNode {
  public:
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Rebuilds the looks and the body, so the editor can resize the block.
    void setContentSize(const engine::Size& size) override;

  private:
    engine::Sprite* outSprite = nullptr;
    engine::Sprite* inSprite = nullptr;
};
