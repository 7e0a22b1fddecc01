/*
 * Fills an animation's frame list, from a ready list or one image at a time, and keeps null frames
 * out of it.
 */
#include "engine/render/Animation.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    return createWithInit<Animation>();
}

Animation* Animation::createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delayPerUnit,
                                             unsigned int loops) {
    return createWithInit<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const RefVector<SpriteFrame>& frames, float delayPerUnit, unsigned int loops) {
    // Frames add to those already held, and a null one takes no time: three entries, one of them
    // null, at 0.1 s last 0.2 s.
    for (SpriteFrame* f : frames)
        if (f) _frames.pushBack(f);
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) _frames.pushBack(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    if (Texture* t = TextureCache::getInstance()->addImage(file))
        addSpriteFrame(SpriteFrame::createWithTexture(t, Rect()));
}

} // namespace engine
