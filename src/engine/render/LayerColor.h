#pragma once
// A layer filled with one colour; its alpha is the node's opacity.
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {

class LayerColor : public Layer {
  public:
    // Transparent black, window size.
    static LayerColor* create();
    // Window size (design units).
    static LayerColor* create(const Color4B& color);
    // `width`, `height` in design units.
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool init(const Color4B& color) { return initWithColor(color); }
    bool init(const Color4B& color, float width, float height) { return initWithColor(color, width, height); }
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize({width, _contentSize.height}); }
    void changeHeight(float height) { setContentSize({_contentSize.width, height}); }
    void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    LayerColor();

  protected:
    BlendMode _blend = BlendMode::ALPHA;
};

// A layer shaded from a start colour to an end colour along a direction (default (0, -1):
// start at the top, end at the bottom). Colours and alphas may change every frame.
class LayerGradient : public LayerColor {
  public:
    // Window size.
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);
    bool init(const Color4B& start, const Color4B& end, const Vec2& vector) {
        return initWithColor(start, end, vector);
    }
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    void setStartColor(const Color3B& color) { _startColor = color; }
    void setEndColor(const Color3B& color) { _endColor = color; }
    const Color3B& getStartColor() const { return _startColor; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity) { _startOpacity = opacity; }
    void setEndOpacity(uint8_t opacity) { _endOpacity = opacity; }
    uint8_t getStartOpacity() const { return _startOpacity; }
    uint8_t getEndOpacity() const { return _endOpacity; }
    // Both colours with their alphas at once.
    void setColors(const Color4B& start, const Color4B& end);
    // Direction from start to end; need not be unit length. (0, 0) is read as (0, -1).
    void setVector(const Vec2& vector) { _vector = vector; }
    const Vec2& getVector() const { return _vector; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

  private:
    Color3B _startColor, _endColor;
    uint8_t _startOpacity = 255, _endOpacity = 255;
    Vec2 _vector{0, -1};
};

} // namespace engine
