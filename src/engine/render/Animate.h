#pragma once
// Runs a frame animation on a sprite: frame i of n shows from progress i/n of each loop, the
// last frame is on screen when the action ends. Targets that are not sprites are left alone.
#include "engine/actions/Action.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
  public:
    // Lasts the animation's duration times its loops. Null without an animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

    Animate() = default;

  private:
    Animation* _animation = nullptr;       // retained
    SpriteFrame* _originalFrame = nullptr; // retained while running
    int _shown = -1;
};

} // namespace engine
