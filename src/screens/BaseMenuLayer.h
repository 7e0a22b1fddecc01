#pragma once
// Base of the full-screen menu screens: the current world's themed background and a back
// button whose destination each screen decides.
#include "engine/nodes/Scene.h"

namespace engine {
class Ref;
}

class BaseMenuLayer : public engine::Layer {
  public:
    bool init() override;
    virtual void clickBack(engine::Ref* sender) = 0;

  protected:
    engine::Size winSize;
};
