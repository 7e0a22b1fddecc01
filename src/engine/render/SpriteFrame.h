#pragma once
// A named piece of a texture: the rectangle it occupies (possibly stored turned 90 degrees
// clockwise), and how it sits in the untrimmed picture it was cut from.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
  public:
    // `rect` in design units of the texture (pixels / content scale), origin top-left as in
    // the image file; the whole texture when `rect` is empty.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    // `offset`: where the trimmed rectangle's centre sits relative to the untrimmed centre
    // (design units, y up); `originalSize`: the untrimmed size in design units.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

    SpriteFrame(); // use createWithTexture
  protected:
    ~SpriteFrame() override;

  private:
    Texture* _texture = nullptr; // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
