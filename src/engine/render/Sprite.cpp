/*
 * Shows one region of a texture as a quad. Choosing a region or a frame ends in the three-argument
 * setTextureRect, which stores the region, sets the content size and marks the quad dirty. The
 * corners and texture coordinates are rebuilt by updateQuad only when draw next needs them, so
 * several changes between two frames cost one rebuild. Texture and frame are retained separately,
 * and drawing reads only the texture and the values copied from the frame.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace engine {

Sprite::Sprite() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    if (_texture) _texture->release();
    if (_spriteFrame) _spriteFrame->release();
}

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    return t ? createWithTexture(t) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    return t ? createWithTexture(t, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return createWithInit<Sprite>(texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithInit<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logf(LogLevel::Warning, "Sprite: no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture || !Node::init()) return false;
    setRetained(_texture, texture);
    // Passing the region's own size as the untrimmed size makes the offset zero, so the picture
    // fills the content rectangle.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture() || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // Returning here also keeps the current frame and its region, which a reload of the same
    // texture would otherwise reset.
    if (texture == _texture) return;
    setRetained(_texture, texture);
    // The frame describes a region of the previous texture, so it is dropped and getSpriteFrame
    // returns null from here on.
    if (_spriteFrame) {
        _spriteFrame->release();
        _spriteFrame = nullptr;
    }
    // With a null texture the region and content size stay as they were; draw then skips the
    // sprite.
    if (texture) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    _quadDirty = true;
}

void Sprite::setTexture(const std::string& file) {
    // If the image fails to load, the sprite keeps what it was showing.
    if (Texture* t = TextureCache::getInstance()->addImage(file)) setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rotated = rotated;
    _untrimmedSize = untrimmedSize;
    Node::setContentSize(untrimmedSize);
    // Half the trimmed space on each side: a 60x40 region in an untrimmed 100x80 starts at (20,
    // 20).
    _offsetPosition = Vec2((untrimmedSize.width - rect.size.width) * 0.5f,
                           (untrimmedSize.height - rect.size.height) * 0.5f);
    _quadDirty = true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain(); // the frame may be the one already shown
    setRetained(_texture, frame->getTexture());
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Must follow setTextureRect, which overwrites the offset with the centred one. A frame offset
    // of (5, -3) moves (20, 20) to (25, 17).
    _offsetPosition += frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        setSpriteFrame(f);
    else
        logf(LogLevel::Warning, "Sprite: no sprite frame named '%s'", frameName.c_str());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == _spriteFrame) return true;
    // Another frame object with the same texture and region also counts as displayed; rotation and
    // offset are not compared.
    return frame->getTexture() == _texture && frame->getRect() == _rect;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    _quadDirty = true;
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    _quadDirty = true;
}

void Sprite::setContentSize(const Size& size) {
    // The quad is not marked dirty because updateQuad works from `_rect` and `_untrimmedSize`,
    // which this leaves alone.
    Node::setContentSize(size);
}

void Sprite::updateQuad() {
    _quadDirty = false;
    const float w = _rect.size.width, h = _rect.size.height;
    // The untrimmed size, not the content size: a resized sprite keeps its picture.
    float x0 = _offsetPosition.x, y0 = _offsetPosition.y;
    // Mirrors the picture's place within the untrimmed size, so uneven trimming changes sides: x0
    // = 25 with width 60 in 100 becomes 100 - 85 = 15.
    if (_flippedX) x0 = _untrimmedSize.width - (x0 + w);
    if (_flippedY) y0 = _untrimmedSize.height - (y0 + h);
    // Corner order is bottom-left, bottom-right, top-left, top-right with y up; `_uv` follows the
    // same order.
    _corners[0] = {x0, y0};
    _corners[1] = {x0 + w, y0};
    _corners[2] = {x0, y0 + h};
    _corners[3] = {x0 + w, y0 + h};

    if (!_texture) return;
    const float scale = _texture->getContentScale();
    const float tw = static_cast<float>(_texture->getPixelsWide());
    const float th = static_cast<float>(_texture->getPixelsHigh());
    // Design units become texture pixels, then fractions of the texture. Origin x 10 and width 30
    // at scale 2 in a 256-pixel-wide texture give u from 20/256 to 80/256.
    const float px = _rect.origin.x * scale, py = _rect.origin.y * scale;
    const float pw = w * scale, ph = h * scale;
    if (!_rotated) {
        const float u0 = px / tw, u1 = (px + pw) / tw, v0 = py / th, v1 = (py + ph) / th;
        // v grows downwards in the texture while y grows upwards, so the bottom corners take the
        // larger v1.
        _uv[0] = {u0, v1};
        _uv[1] = {u1, v1};
        _uv[2] = {u0, v0};
        _uv[3] = {u1, v0};
    } else {
        // Stored turned 90 degrees clockwise: the picture's bottom edge runs down the
        // region's left column, its left edge along the region's top row.
        const float u0 = px / tw, u1 = (px + ph) / tw, v0 = py / th, v1 = (py + pw) / th;
        // `_rect.size` is the upright picture's size, so the region in the sheet is ph wide and pw
        // high, which is why u1 uses ph and v1 uses pw.
        _uv[0] = {u0, v0};
        _uv[1] = {u0, v1};
        _uv[2] = {u1, v0};
        _uv[3] = {u1, v1};
    }
    // Entries belong to picture corners, not sheet corners, so the same swaps mirror rotated and
    // upright regions alike.
    if (_flippedX) {
        std::swap(_uv[0], _uv[1]);
        std::swap(_uv[2], _uv[3]);
    }
    if (_flippedY) {
        std::swap(_uv[0], _uv[2]);
        std::swap(_uv[1], _uv[3]);
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // Leaving before updateQuad keeps `_quadDirty` set, so the rebuild waits until the sprite can
    // be seen.
    if (!_texture || _displayedOpacity == 0) return;
    if (_quadDirty) updateQuad();
    renderer.drawQuad(_texture, _blend, transform, _corners, _uv,
                      Color4B(_displayedColor, _displayedOpacity));
}

} // namespace engine
