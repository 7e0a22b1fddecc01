#pragma once
// A named piece of a texture: the rectangle it occupies (possibly stored turned 90 degrees
// clockwise), and how it sits in the untrimmed picture it was cut from.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Texture;

// The outline a packer may cut a frame to: points in the untrimmed picture (pixels, y down),
// the same points in the sheet (pixels), and triangles as indices into them, three a triangle.
struct SpritePolygon {
    std::vector<Vec2> vertices;
    std::vector<Vec2> verticesUV;
    std::vector<uint32_t> triangles;
    bool empty() const { return triangles.empty(); }
};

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
    // Empty unless the sheet gave one; drawing uses the rectangle either way.
    const SpritePolygon& getPolygon() const { return _polygon; }
    void setPolygon(SpritePolygon polygon) { _polygon = std::move(polygon); }

    SpriteFrame(); // use createWithTexture
  protected:
    ~SpriteFrame() override;

  private:
    Texture* _texture = nullptr; // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    SpritePolygon _polygon;
};

} // namespace engine
