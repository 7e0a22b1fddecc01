#pragma once
// A nine-slice picture: the corners keep their size, the edges stretch along their length
// and the middle stretches both ways, so a small picture can frame any content size.
// Cap insets are the middle rectangle of the picture (design units, top-left origin);
// the default is the middle third of each side. Anchor default (0.5, 0.5).
#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

class Scale9Sprite : public Node {
  public:
    // Null when the image cannot be loaded. An empty `capInsets` means the default.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect::ZERO);
    bool init(SpriteFrame* frame, const Rect& capInsets);

    // Design units inside the picture; an empty rectangle restores the middle third.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // The picture's own size, design units.
    const Size& getOriginalSize() const { return _originalSize; }
    // The size it is stretched to (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& size) override;
    SpriteFrame* getSpriteFrame() const { return _frame; }
    void setSpriteFrame(SpriteFrame* frame);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    Scale9Sprite();

  protected:
    ~Scale9Sprite() override;

  private:
    void layout();
    Vec2 uvOf(float px, float py) const;

    SpriteFrame* _frame = nullptr; // retained
    Rect _capInsets;
    Size _originalSize;
    Vec2 _positions[16];
    Vec2 _uv[16];
    bool _dirty = true;
};

} // namespace engine
