/*
 * Plays an Animation's frames on a Sprite as a timed action. Starting remembers the sprite's
 * current frame, each update turns progress into a frame index, and stopping can put the
 * remembered frame back. A target that is not a Sprite is left unchanged.
 */
#include "engine/render/Animate.h"

#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createWithInit<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    setRetained(_animation, animation);
    // Zero loops count as one; 0.5 s with 3 loops lasts 1.5 s.
    return initWithDuration(animation->getDuration() *
                            static_cast<float>(std::max(1u, animation->getLoops())));
}

Animate::~Animate() {
    if (_animation) _animation->release();
    if (_originalFrame) _originalFrame->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _shown = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    setRetained(_originalFrame, sprite ? sprite->getSpriteFrame() : nullptr);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    const int n = static_cast<int>(frames.size());
    const unsigned int loops = std::max(1u, _animation->getLoops());
    // At t = 1 the fmod below would wrap to the first frame, so the end keeps the last.
    int index = n - 1;
    if (t < 1.f) {
        // Progress within the current loop; the small bias keeps exact frame boundaries
        // (t = i / n computed in floats) from showing the previous frame.
        double inLoop = std::fmod(static_cast<double>(t) * loops, 1.0);
        // With 4 frames and 2 loops, t = 0.625 gives inLoop 0.25 and index 1.
        index = std::min(n - 1, static_cast<int>(inLoop * n + 1e-4));
    }
    if (index == _shown) return;
    _shown = index;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)]);
}

void Animate::stop() {
    // Runs before the release below, while _originalFrame is still held.
    if (_animation && _animation->getRestoreOriginalFrame() && _originalFrame)
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(_originalFrame);
    setRetained(_originalFrame, static_cast<SpriteFrame*>(nullptr));
    ActionInterval::stop();
}

Action* Animate::clone() const {
    return Animate::create(_animation);
}

} // namespace engine
