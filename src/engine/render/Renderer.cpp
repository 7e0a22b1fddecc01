/*
 * Collects triangles, already turned into pixels, in _vertices and _indices and hands them to SDL
 * one batch at a time. Quads go through drawTriangles() as well, and a batch grows while texture
 * and blend mode stay the same. Changes of projection, scissor or batch state and custom commands
 * call flush() first, so earlier triangles are drawn under the state they were made for. A frame
 * runs from beginFrame() to endFrame(), and the pixel and design-unit scissor stacks are pushed
 * and popped together.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/base/View.h"
#include "engine/render/BackgroundDecode.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Renderer* g_current = nullptr;

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
    case BlendMode::ADDITIVE:
        return SDL_BLENDMODE_ADD;
    case BlendMode::NONE:
        return SDL_BLENDMODE_NONE;
    case BlendMode::ALPHA:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Rectangles that are apart or only touch give a size of zero, never a negative one: spans 0 to 10
// and 10 to 20 have no overlap. applyClip() relies on this to notice an empty clip.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

Renderer::Renderer(SDL_Renderer* renderer) : _sdl(renderer) {
    // Room for 1024 quads of 4 vertices and 6 indices before the buffers have to grow.
    _vertices.reserve(4096);
    _indices.reserve(6144);
    setProjection(_designSize, _viewport);
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
    if (_batchTexture) _batchTexture->release();
    Texture::releaseDeviceTextures(_sdl);
}

Renderer* Renderer::getCurrent() {
    return g_current;
}

void Renderer::setProjection(const Size& designSize, const Rect& viewportPixels) {
    // Batched vertices are already in pixels of the old projection and belong to the old clip,
    // which applyClip() replaces below.
    flush();
    _designSize = designSize;
    _viewport = viewportPixels;
    // An empty design size falls back to a scale of 1 instead of dividing by zero. For a 960 x 640
    // design in a 1920 x 1280 viewport at (0, 100) both scales are 2, design y = 0 lands on pixel
    // row 1380 and y = 640 on row 100.
    float sx = designSize.width > 0 ? viewportPixels.size.width / designSize.width : 1.f;
    float sy = designSize.height > 0 ? viewportPixels.size.height / designSize.height : 1.f;
    // y grows down in pixels: design y = 0 is the viewport's bottom edge.
    _projection = AffineTransform{
        sx, 0, 0, -sy, viewportPixels.origin.x, viewportPixels.origin.y + viewportPixels.size.height};
    applyClip();
}

void Renderer::setProjectionFromView(const View& view) {
    setProjection(view.getDesignResolutionSize(), view.getViewportRect());
}

void Renderer::beginFrame() {
    // Pictures still being decoded for this scene are finished before anything is drawn.
    backgrounddecode::finishAll();
    TextureCache::getInstance()->trimAfterSceneChange();
    g_current = this;
    _matrix = AffineTransform::IDENTITY;
    _matrixStack.clear();
    _scissors.clear();
    _scissorDesign.clear();
    _drawCalls = 0;
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    SDL_RenderClear(_sdl);
    // With the scissor stack empty this clips to the viewport and sets the _clip that
    // drawTriangles() tests against.
    applyClip();
}

void Renderer::endFrame() {
    // The last batch must go out before the clip is lifted below.
    flush();
    if (!_scissors.empty()) {
        log(LogLevel::Warning, "Renderer: a scissor was pushed and never popped this frame");
        _scissors.clear();
        _scissorDesign.clear();
    }
    if (!_matrixStack.empty()) {
        log(LogLevel::Warning, "Renderer: a matrix was pushed and never popped this frame");
        _matrixStack.clear();
    }
    SDL_RenderSetClipRect(_sdl, nullptr);
    if (g_current == this) g_current = nullptr;
}

// ---- matrix stack ----

void Renderer::pushMatrix() {
    _matrixStack.push_back(_matrix);
}
void Renderer::loadMatrix(const AffineTransform& m) {
    _matrix = m;
}
void Renderer::multMatrix(const AffineTransform& m) {
    _matrix = m.concat(_matrix);
}

void Renderer::popMatrix() {
    // An unmatched pop leaves the identity matrix rather than reading an empty stack.
    if (_matrixStack.empty()) {
        log(LogLevel::Warning, "Renderer: popMatrix without a matching push");
        _matrix = AffineTransform::IDENTITY;
        return;
    }
    _matrix = _matrixStack.back();
    _matrixStack.pop_back();
}

// ---- scissor ----

void Renderer::pushScissor(const Rect& rect) {
    flush();
    // Edges are rounded to whole pixels so that neighbouring clips neither overlap nor gap.
    Vec2 a = designToPixel(rect.origin);
    Vec2 b = designToPixel({rect.getMaxX(), rect.getMaxY()});
    // The flip of y turns the rectangle's lower edge into the larger pixel row, so the corners are
    // sorted first. Two clips meeting at pixel 10.4 both round that edge to 10.
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    SDL_Rect px{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // The top entry already holds the overlap of all those below it, so one intersection is
    // enough.
    if (!_scissors.empty()) px = intersect(px, _scissors.back());
    _scissors.push_back(px);
    Rect design = rect;
    if (!_scissorDesign.empty()) design = rect.intersection(_scissorDesign.back());
    _scissorDesign.push_back(design);
    applyClip();
}

void Renderer::popScissor() {
    // Triangles batched since the push still need the inner clip.
    flush();
    if (_scissors.empty()) {
        log(LogLevel::Warning, "Renderer: popScissor without a matching push");
        return;
    }
    _scissors.pop_back();
    _scissorDesign.pop_back();
    applyClip();
}

Rect Renderer::getScissorRect() const {
    if (_scissorDesign.empty()) return Rect(Vec2::ZERO, _designSize);
    return _scissorDesign.back();
}

void Renderer::applyClip() {
    // Nothing is drawn outside the viewport (the letterbox bars stay clear).
    SDL_Rect view{static_cast<int>(std::lround(_viewport.origin.x)),
                  static_cast<int>(std::lround(_viewport.origin.y)),
                  static_cast<int>(std::lround(_viewport.size.width)),
                  static_cast<int>(std::lround(_viewport.size.height))};
    SDL_Rect clip = _scissors.empty() ? view : intersect(_scissors.back(), view);
    if (clip.w <= 0 || clip.h <= 0) {
        // SDL treats an empty clip rectangle as "no clip"; a one-pixel rectangle far off the
        // target keeps everything out instead.
        clip = {-10, -10, 1, 1};
    }
    _clip = clip;
    SDL_RenderSetClipRect(_sdl, &clip);
}

// ---- commands ----

void Renderer::addCommand(CustomCommand* command) {
    if (!command || !command->func) return;
    // The callback may draw through SDL directly, so earlier triangles have to be on the target
    // before it runs.
    flush();
    command->func();
}

void Renderer::addCustomCommand(const std::function<void()>& func) {
    if (!func) return;
    flush();
    func();
}

// ---- triangles ----

void Renderer::setBatchState(Texture* texture, BlendMode blend) {
    if (texture == _batchTexture && blend == _batchBlend) return;
    // Must come before the members change, because flush() draws with the old texture and blend
    // mode.
    flush();
    // Retain comes before release because both may be the same texture when only the blend mode
    // changes; releasing first could drop its last reference.
    if (texture) texture->retain();
    if (_batchTexture) _batchTexture->release();
    _batchTexture = texture;
    _batchBlend = blend;
}

SDL_Texture* Renderer::deviceTextureFor(Texture* texture) {
    if (!texture) return nullptr;
    return texture->getSDLTexture(_sdl);
}

void Renderer::flush() {
    if (_indices.empty()) return;
    SDL_Texture* tex = deviceTextureFor(_batchTexture);
    // A batch without a texture is drawn in plain colours, but one whose device texture could not
    // be had is dropped and not counted.
    if (!_batchTexture || tex) {
        // SDL takes the blend mode from the texture if there is one, otherwise from the renderer's
        // draw mode.
        if (tex)
            SDL_SetTextureBlendMode(tex, toSdl(_batchBlend));
        else
            SDL_SetRenderDrawBlendMode(_sdl, toSdl(_batchBlend));
        if (SDL_RenderGeometry(_sdl, tex, _vertices.data(), static_cast<int>(_vertices.size()),
                               _indices.data(), static_cast<int>(_indices.size())) != 0) {
            if (!_reportedFailure) logf(LogLevel::Error, "Renderer: geometry failed: %s", SDL_GetError());
            _reportedFailure = true;
        }
        ++_drawCalls;
    }
    _vertices.clear();
    _indices.clear();
}

// Call it once the vertices of a draw call are stored: everything from `base` to the end of
// _vertices is treated as that call's. Only the first triangle is examined, and its result decides
// for all of them.
void Renderer::avoidTransposedRectangles(int base, const int* indices) {
    // SDL's software back end draws a textured quad that is an axis-aligned rectangle as a
    // plain copy, which cannot turn the picture: a frame stored turned in its sheet, or a
    // sprite at 90 or 270 degrees, would come out mirrored along its diagonal. When the
    // picture's axes run across the screen's axes, the vertices move by a few thousandths of
    // a pixel so that no quad is an exact rectangle and the triangles are drawn as such.
    const SDL_Vertex& a = _vertices[static_cast<std::size_t>(base + indices[0])];
    const SDL_Vertex& b = _vertices[static_cast<std::size_t>(base + indices[1])];
    const SDL_Vertex& c = _vertices[static_cast<std::size_t>(base + indices[2])];
    const float d1x = b.position.x - a.position.x, d1y = b.position.y - a.position.y;
    const float d2x = c.position.x - a.position.x, d2y = c.position.y - a.position.y;
    // Twice the signed area of the triangle. One with almost no area is left alone, since the
    // divisions below need a usable value.
    const float det = d1x * d2y - d2x * d1y;
    if (std::fabs(det) < 1e-6f) return;
    const float e1u = b.tex_coord.x - a.tex_coord.x, e1v = b.tex_coord.y - a.tex_coord.y;
    const float e2u = c.tex_coord.x - a.tex_coord.x, e2v = c.tex_coord.y - a.tex_coord.y;
    // Texture change per pixel moved: du/dx, du/dy, dv/dx, dv/dy.
    const float dudx = (e1u * d2y - e2u * d1y) / det, dudy = (e2u * d1x - e1u * d2x) / det;
    const float dvdx = (e1v * d2y - e2v * d1y) / det, dvdy = (e2v * d1x - e1v * d2x) / det;
    // Take corners (0, 0), (10, 0), (0, 10) with texture coordinates (0, 0), (0, 1), (1, 0): du/dy
    // and dv/dx are 0.1 and the others 0, so `straight` is 0, `across` is 0.2 and the vertices are
    // shifted. An upright picture has the values the other way round and returns here.
    const float straight = std::fabs(dudx) + std::fabs(dvdy), across = std::fabs(dudy) + std::fabs(dvdx);
    if (straight > across * 1e-4f) return;
    // The factor runs 0, 2, 4, 1, 3 and repeats, so the four vertices of a quad get four different
    // shifts, none above 0.01 pixel.
    for (std::size_t i = static_cast<std::size_t>(base); i < _vertices.size(); ++i)
        _vertices[i].position.x += 0.0025f * static_cast<float>((i * 7) % 5);
}

void Renderer::drawQuad(Texture* texture, BlendMode blend, const AffineTransform& transform,
                        const Vec2 corners[4], const Vec2 uv[4], const Color4B& color) {
    Color4B colors[4] = {color, color, color, color};
    drawQuad(texture, blend, transform, corners, uv, colors);
}

void Renderer::drawQuad(Texture* texture, BlendMode blend, const AffineTransform& transform,
                        const Vec2 corners[4], const Vec2 uv[4], const Color4B colors[4]) {
    // The two triangles share the diagonal from bottom-right to top-left.
    static constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, blend, transform, corners, uv, colors, 4, kQuad, 6);
}

void Renderer::drawTriangles(Texture* texture, BlendMode blend, const AffineTransform& transform,
                             const Vec2* positions, const Vec2* uv, const Color4B* colors, int vertexCount,
                             const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // All indices are checked before the batch is touched, so a bad call adds nothing at all.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            log(LogLevel::Error, "Renderer: triangle index out of range; nothing drawn");
            return;
        }
    }
    // Dropping the texture before the batch state is compared lets such triangles join an
    // untextured batch.
    if (!uv) texture = nullptr;
    setBatchState(texture, blend);
    const AffineTransform m = transform.concat(_projection);
    // Read only after setBatchState(), which may flush and empty _vertices.
    const int base = static_cast<int>(_vertices.size());
    // Starting from reversed extremes makes the first vertex set all four bounds.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < vertexCount; ++i) {
        Vec2 p = m.apply(positions[i]);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = {colors[i].r, colors[i].g, colors[i].b, colors[i].a};
        v.tex_coord = uv ? SDL_FPoint{uv[i].x, uv[i].y} : SDL_FPoint{0, 0};
        _vertices.push_back(v);
    }
    if (texture && vertexCount >= 3) avoidTransposedRectangles(base, indices);
    // Tall levels keep most of their nodes off screen; those cost no rasterising.
    if (maxX < _clip.x || maxY < _clip.y || minX > _clip.x + _clip.w || minY > _clip.y + _clip.h) {
        // Cuts off this call's vertices only. Its indices have not been added yet, so the rest of
        // the batch stays valid.
        _vertices.resize(static_cast<std::size_t>(base));
        return;
    }
    // Leftover indices that form no full triangle are ignored: of 8, the first 6 are used.
    const int whole = indexCount - indexCount % 3;
    // The caller counts from its own first vertex, the batch from the start of _vertices: with 8
    // vertices already there, a quad's 0, 1, 2, 2, 1, 3 become 8, 9, 10, 10, 9, 11.
    for (int i = 0; i < whole; ++i)
        _indices.push_back(base + indices[i]);
}

} // namespace engine
