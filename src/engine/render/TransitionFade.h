#pragma once
// Replaces one scene with another through a colour (default black): the outgoing scene
// fades to the colour in the first half, the incoming one fades in from it in the second.
#include "engine/nodes/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
  public:
    // `duration` in seconds (the whole change).
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool init(float duration, Scene* scene, const Color3B& color);

    // Opacity of the colour over the scenes now, 0..255.
    uint8_t getCoverOpacity() const;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    TransitionFade() = default;

  protected:
    ~TransitionFade() override;

  private:
    LayerColor* _cover = nullptr; // retained, drawn over the scenes, not a child
};

} // namespace engine
