#include "engine/render/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

Scale9Sprite::Scale9Sprite() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scale9Sprite::~Scale9Sprite() {
    if (_frame) _frame->release();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    return t ? createWithSpriteFrame(SpriteFrame::createWithTexture(t, Rect()), capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWithInit<Scale9Sprite>(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        logf(LogLevel::Warning, "Scale9Sprite: no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(f, capInsets);
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    setCapInsets(capInsets);
    Node::setContentSize(_originalSize);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setRetained(_frame, frame);
    _originalSize = frame->getRect().size;
    _dirty = true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const float w = _originalSize.width, h = _originalSize.height;
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        _capInsets = Rect(w / 3, h / 3, w / 3, h / 3);
    } else {
        // Insets reaching outside the picture would sample its neighbours in a sheet.
        _capInsets = capInsets.intersection(Rect(0, 0, w, h));
    }
    _dirty = true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(Size(std::max(0.f, size.width), std::max(0.f, size.height)));
    _dirty = true;
}

Vec2 Scale9Sprite::uvOf(float px, float py) const {
    Texture* t = _frame->getTexture();
    const Rect& r = _frame->getRect();
    const float s = t->getContentScale();
    const float tw = static_cast<float>(t->getPixelsWide()), th = static_cast<float>(t->getPixelsHigh());
    if (!_frame->isRotated()) return {(r.origin.x + px) * s / tw, (r.origin.y + py) * s / th};
    // Stored turned 90 degrees clockwise: picture (x, y) sits at (height - y, x) in the sheet.
    return {(r.origin.x + r.size.height - py) * s / tw, (r.origin.y + px) * s / th};
}

void Scale9Sprite::layout() {
    _dirty = false;
    const float w = _originalSize.width, h = _originalSize.height;
    float left = _capInsets.getMinX(), right = w - _capInsets.getMaxX();
    float top = _capInsets.getMinY(), bottom = h - _capInsets.getMaxY();
    const float cw = _contentSize.width, ch = _contentSize.height;
    // Narrower than both caps: the caps share the width in proportion instead of overlapping.
    if (left + right > cw && left + right > 0) {
        const float k = cw / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > ch && top + bottom > 0) {
        const float k = ch / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {0, left, cw - right, cw};
    const float ys[4] = {0, bottom, ch - top, ch}; // y up, from the bottom
    // The matching picture lines, top-left origin.
    const float us[4] = {0, _capInsets.getMinX(), _capInsets.getMaxX(), w};
    const float vs[4] = {h, _capInsets.getMaxY(), _capInsets.getMinY(), 0};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            _positions[row * 4 + col] = {xs[col], ys[row]};
            _uv[row * 4 + col] = uvOf(us[col], vs[row]);
        }
}

namespace {
// One axis of a piece, local [a, b] where local v lands on pixel `origin + v * scale`, moved
// to the whole pixels nearest its edges. SDL's software back end draws an upright textured
// quad as a rectangle copy, truncating its place and its size separately; a piece that
// starts a hundredth past a pixel edge and ends two hundredths past another covers exactly
// the pixels between, so neighbouring pieces neither leave a line between them nor overlap.
struct Span {
    float a, b;
};
Span toWholePixels(float a, float b, float origin, float scale) {
    const float pa = origin + a * scale, pb = origin + b * scale;
    const float lo = std::round(std::min(pa, pb)), hi = std::round(std::max(pa, pb));
    const float start = lo < 0 ? lo - 0.01f : lo + 0.01f;
    const float end = start + (hi - lo) + 0.01f;
    const bool forward = pa <= pb;
    return {((forward ? start : end) - origin) / scale, ((forward ? end : start) - origin) / scale};
}
} // namespace

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_frame || _displayedOpacity == 0) return;
    if (_dirty) layout();
    static const std::array<int, 54> kIndices = [] {
        std::array<int, 54> idx{};
        std::size_t k = 0;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const int bl = row * 4 + col, br = bl + 1, tl = bl + 4, tr = tl + 1;
                for (int q : {bl, br, tl, tl, br, tr})
                    idx[k++] = q;
            }
        return idx;
    }();
    Color4B c(_displayedColor, _displayedOpacity);
    Color4B colors[16];
    for (Color4B& x : colors)
        x = c;
    // Upright on the screen: each piece on whole pixels of its own (see toWholePixels).
    const Vec2 o = renderer.designToPixel(transform.apply(Vec2::ZERO));
    const Vec2 ux = renderer.designToPixel(transform.apply(Vec2(1, 0))) - o;
    const Vec2 uy = renderer.designToPixel(transform.apply(Vec2(0, 1))) - o;
    if (ux.y != 0 || uy.x != 0 || ux.x == 0 || uy.y == 0) {
        renderer.drawTriangles(_frame->getTexture(), BlendMode::ALPHA, transform, _positions, _uv, colors, 16,
                               kIndices.data(), 54);
        return;
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int bl = row * 4 + col, br = bl + 1, tl = bl + 4, tr = tl + 1;
            const Span x = toWholePixels(_positions[bl].x, _positions[br].x, o.x, ux.x);
            const Span y = toWholePixels(_positions[bl].y, _positions[tl].y, o.y, uy.y);
            const Vec2 corners[4] = {{x.a, y.a}, {x.b, y.a}, {x.a, y.b}, {x.b, y.b}};
            const Vec2 uv[4] = {_uv[bl], _uv[br], _uv[tl], _uv[tr]};
            renderer.drawQuad(_frame->getTexture(), BlendMode::ALPHA, transform, corners, uv, c);
        }
}

} // namespace engine
