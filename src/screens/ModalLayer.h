#pragma once
// Base of the pop-ups laid over the play scene: a full-screen empty item under everything
// the pop-up adds catches every touch no button takes, so nothing below reacts.
#include "engine/nodes/Scene.h"

namespace engine {
class Ref;
}

class ModalLayer : public engine::Layer {
  public:
    static constexpr int kCatchAllMenuTag = 91;

    // Subclasses call it first and stop when it fails.
    bool init() override;
    // A touch that no button of the pop-up took.
    virtual void anyClick(engine::Ref* sender) = 0;

  protected:
    engine::Size winSize;
};
