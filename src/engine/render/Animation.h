#pragma once
// A frame animation: sprite frames shown one after the other, each for `delayPerUnit`
// seconds, the whole run repeated `loops` times.
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <string>

namespace engine {

class SpriteFrame;

class Animation : public Ref {
  public:
    static Animation* create();
    // `delayPerUnit` in seconds per frame; `loops` default 1.
    static Animation* createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);
    bool init() { return true; }
    bool init(const RefVector<SpriteFrame>& frames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole image as one frame; a missing file adds nothing (and logs).
    void addSpriteFrameWithFile(const std::string& file);
    const RefVector<SpriteFrame>& getFrames() const { return _frames; }

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    // One run of all frames, seconds.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }
    // Show the sprite's earlier frame again when the animation ends (default false).
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    Animation() = default;

  private:
    RefVector<SpriteFrame> _frames;
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
