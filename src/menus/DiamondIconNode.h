#pragma once
// The big diamond on one of the level-complete screen's three places. Its tag (1 to 3, the
// place) chooses the sound it lands with.
#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}

class DiamondIconNode : public engine::Node {
  public:
    static constexpr float kStartScale = 3.0f;
    static constexpr float kLandTime = 0.1f; // seconds

    static DiamondIconNode* create();
    bool init() override;

    // Drops in from three times its size after `delay` seconds, then lands with its sound,
    // its sparkle and a shake of the screen.
    void showWithAnimation(float delay);
    // There at once, silently: a diamond the level already had.
    void showWithoutAnimation();
    void playSound();
    engine::Sprite* getIconSprite() const { return iconSprite; }

  private:
    engine::Sprite* iconSprite = nullptr;
};
