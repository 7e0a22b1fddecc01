/*
 * Fills a rectangle of the node's content size with one colour or a four-corner gradient,
 * submitted as a quad without a texture. The plain layer keeps its colour in the node's own colour
 * and opacity, while the gradient holds two separate end colours and uses the node's values as a
 * tint over them. Corner colours are worked out afresh in each draw, so changes to colours,
 * direction or size need no rebuild step.
 */
#include "engine/render/LayerColor.h"

#include "engine/base/Director.h"

#include <algorithm>

namespace engine {

namespace {
constexpr Vec2 kNoUv[4] = {};

// Expects t from 0 to 1. The difference is taken as int and may be negative; adding 0.5 before the
// cut rounds to nearest, so mix(0, 255, 0.5) is 128 and mix(200, 100, 0.25) is 175.
uint8_t mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(a + (b - a) * t + 0.5f);
}
} // namespace

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return createWithInit<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createWithInit<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWithInit<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The displayed values are written along with the real ones because draw() reads the displayed
    // ones.
    _realColor = _displayedColor = Color3B(color.r, color.g, color.b);
    _realOpacity = _displayedOpacity = color.a;
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    // The shortcut is limited to ALPHA, where zero opacity leaves the picture as it was; other
    // modes are submitted even at opacity 0.
    if (_displayedOpacity == 0 && _blend == BlendMode::ALPHA) return;
    const float w = _contentSize.width, h = _contentSize.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    renderer.drawQuad(nullptr, _blend, transform, corners, kNoUv,
                      Color4B(_displayedColor, _displayedOpacity));
}

// ---- gradient ----

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, {0, -1});
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return createWithInit<LayerGradient>(start, end, vector);
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    // The node colour stays white: it tints the gradient, it is not one of its ends.
    if (!LayerColor::initWithColor(Color4B::WHITE)) return false;
    setColors(start, end);
    _vector = vector;
    return true;
}

void LayerGradient::setColors(const Color4B& start, const Color4B& end) {
    _startColor = Color3B(start.r, start.g, start.b);
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& transform) {
    const float w = _contentSize.width, h = _contentSize.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    // A zero vector has no direction to normalise, so the downward default stands in.
    Vec2 dir = _vector.lengthSquared() > 0 ? _vector.getNormalized() : Vec2(0, -1);
    // Each corner's share of the end colour is where it lies along the direction, measured
    // between the first and last corner the direction meets.
    float proj[4];
    // Distances are measured from the centre. For a 100 by 50 layer and direction (0, -1), the top
    // corners give -25 and the bottom ones 25, so t becomes 0 at the top and 1 at the bottom. On a
    // square with direction (1, -1), the top left gets 0, the bottom right 1 and the other two
    // 0.5.
    for (int i = 0; i < 4; ++i)
        proj[i] = (corners[i] - Vec2(w * 0.5f, h * 0.5f)).dot(dir);
    float lo = *std::min_element(proj, proj + 4), hi = *std::max_element(proj, proj + 4);
    Color4B colors[4];
    const float node = _displayedOpacity / 255.f;
    for (int i = 0; i < 4; ++i) {
        // When all corners project to the same point, as in a layer of zero size, the start colour
        // is used and the division by zero avoided.
        float t = hi > lo ? (proj[i] - lo) / (hi - lo) : 0.f;
        // The node's displayed colour tints the gradient like any other node's colour.
        Color4B c(mix(_startColor.r, _endColor.r, t), mix(_startColor.g, _endColor.g, t),
                  mix(_startColor.b, _endColor.b, t), mix(_startOpacity, _endOpacity, t));
        c.r = static_cast<uint8_t>(c.r * _displayedColor.r / 255);
        c.g = static_cast<uint8_t>(c.g * _displayedColor.g / 255);
        c.b = static_cast<uint8_t>(c.b * _displayedColor.b / 255);
        c.a = static_cast<uint8_t>(c.a * node + 0.5f);
        colors[i] = c;
    }
    renderer.drawQuad(nullptr, _blend, transform, corners, kNoUv, colors);
}

} // namespace engine
