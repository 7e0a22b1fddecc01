#pragma once
// A textured rectangle: a whole image, a rectangle of it, or a sprite frame of a sheet.
// Drawn tinted by its displayed colour and opacity. Anchor default (0.5, 0.5).
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
  public:
    // An empty sprite (draws nothing until it gets a texture or frame).
    static Sprite* create();
    // Null when the image cannot be loaded.
    static Sprite* create(const std::string& file);
    // `rect` in design units of the image, origin at its top-left corner.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame from the sprite-frame cache; null (and a log line) when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool init(Texture* texture, const Rect& rect, bool rotated) {
        return initWithTexture(texture, rect, rotated);
    }
    bool init(SpriteFrame* frame) { return initWithSpriteFrame(frame); }
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Whole texture; keeps the rectangle when `texture` is the one already shown.
    virtual void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* getTexture() const { return _texture; }

    // Design units of the texture, top-left origin; the content size becomes the rect size.
    void setTextureRect(const Rect& rect);
    // With `untrimmedSize` as content size and the rectangle centred in it.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame last set, or null when the sprite shows a plain texture.
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Mirror the picture inside the content rectangle (default false).
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    // The picture keeps its size; only the anchor moves (as for any node).
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    Sprite();

  protected:
    ~Sprite() override;
    void updateQuad();

    Texture* _texture = nullptr;         // retained
    SpriteFrame* _spriteFrame = nullptr; // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offsetPosition; // bottom-left of the picture inside the content rectangle
    Size _untrimmedSize;
    bool _flippedX = false, _flippedY = false;
    BlendMode _blend = BlendMode::ALPHA;
    Vec2 _corners[4];
    Vec2 _uv[4];
    bool _quadDirty = true;
};

} // namespace engine
