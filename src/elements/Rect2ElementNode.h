#pragma once
// A tinted solid block: the world's colour under a nine-slice cube picture.
#include "play/BaseElementNode.h"

namespace engine {
class Scale9Sprite;
}

class Rect2ElementNode : public BaseElementNode {
  public:
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    void setContentSize(const engine::Size& size) override;

  private:
    engine::Scale9Sprite* cubeSprite = nullptr;
    bool built = false;
};
