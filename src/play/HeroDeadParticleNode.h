#pragma once
// A square fragment thrown out when the hero bursts; it bounces off sensed element bodies.
#include "engine/nodes/Node.h"

namespace engine {
class LayerColor;
}

class HeroDeadParticleNode : public engine::Node {
  public:
    static constexpr float kSide = 15;
    static constexpr float kImpulse = 12000;

    static HeroDeadParticleNode* create();
    bool init() override;
    void setColor(const engine::Color3B& color) override;
    void addBody();
    // Throws the fragment along `angle` degrees, spread by up to 90 degrees either way.
    void goImpulse(float angle);

  private:
    engine::LayerColor* layer = nullptr;
};
