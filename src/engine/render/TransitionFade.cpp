/*
 * Draws a scene change as a coloured layer laid over the scenes. Each visit draws the scenes
 * through the base class first, then gives the cover the current size and an opacity worked out
 * from the transition's progress, and draws it last so that it lies on top.
 */
#include "engine/render/TransitionFade.h"

#include "engine/render/LayerColor.h"

#include <algorithm>
#include <cmath>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createWithInit<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    setRetained(_cover, static_cast<LayerColor*>(LayerColor::create(Color4B(color, 0))));
    return _cover != nullptr;
}

TransitionFade::~TransitionFade() {
    if (_cover) _cover->release();
}

uint8_t TransitionFade::getCoverOpacity() const {
    const float p = getProgress();
    // Up to full cover at the middle, where the incoming scene takes over, then back.
    const float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    // Progress 0.25 gives a cover of 0.5, which rounds to 128. The clamp keeps a progress outside
    // 0..1 from wrapping round in the 8-bit result.
    return static_cast<uint8_t>(std::lround(std::clamp(cover, 0.f, 1.f) * 255));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    drawScenes(renderer, parentTransform);
    _cover->setContentSize(getContentSize());
    _cover->setOpacity(getCoverOpacity());
    _cover->visit(renderer, parentTransform);
}

} // namespace engine
