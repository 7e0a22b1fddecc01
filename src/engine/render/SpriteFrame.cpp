/*
 * Describes a picture inside a texture: its region, whether it is stored rotated, and how it was
 * trimmed. The texture is retained for the frame's lifetime.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace engine {

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    Rect r = rect;
    // A region with no area means the whole texture; Scale9Sprite::create relies on this by
    // passing an empty Rect.
    if (texture && (r.size.width <= 0 || r.size.height <= 0)) r = Rect(Vec2::ZERO, texture->getContentSize());
    return createWithTexture(texture, r, false, Vec2::ZERO, r.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createWithInit<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) return false;
    setRetained(_texture, texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    // If either side is missing, both come from the region, so the picture counts as untrimmed.
    if (_originalSize.width <= 0 || _originalSize.height <= 0) _originalSize = rect.size;
    return true;
}

} // namespace engine
