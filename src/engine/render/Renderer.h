#pragma once
// Draws the node tree through SDL2's geometry call. Nodes hand it triangles in their own
// space together with their node-to-world transform; the renderer maps design units (y up)
// to pixels of the target, batches consecutive triangles that share a texture and blend
// mode, and flushes whenever drawing state changes, so everything lands in drawing order.
//
// State kept during a frame:
//   - a model-view matrix stack (push / load / pop) for custom drawing code;
//   - a scissor stack in design units: every pushed rectangle is intersected with the one
//     below it, so a clip inside a clip shows only their overlap;
//   - custom commands, run at once in drawing order with all earlier triangles already drawn.
// The SDL renderer is not owned and must outlive this object.
#include "engine/base/Types.h"

#include <functional>
#include <vector>

#include <SDL.h>

namespace engine {

class Texture;
class View;

enum class BlendMode {
    ALPHA,    // source over, straight alpha (the default)
    ADDITIVE, // source added to what is there
    NONE,     // replaces the target's pixels
};

// A drawing callback queued from a node's visit; runs when the renderer reaches it.
struct CustomCommand {
    // `globalZOrder` is kept for callers that record it; commands run in the order added.
    void init(float globalZOrder) { _globalZOrder = globalZOrder; }
    float getGlobalZOrder() const { return _globalZOrder; }
    std::function<void()> func;

  private:
    float _globalZOrder = 0;
};

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* getSDLRenderer() const { return _sdl; }
    // The renderer between beginFrame() and endFrame(), for custom command callbacks; else null.
    static Renderer* getCurrent();

    // Design size in units and the pixel rectangle (top-left origin) it is drawn into.
    void setProjection(const Size& designSize, const Rect& viewportPixels);
    // Takes the design size and viewport from the view.
    void setProjectionFromView(const View& view);
    const Size& getDesignSize() const { return _designSize; }
    const Rect& getViewportPixels() const { return _viewport; }
    // Design units (y up) -> target pixels (y down).
    Vec2 designToPixel(const Vec2& p) const { return _projection.apply(p); }

    // Colour the target is cleared to in beginFrame (default opaque black).
    void setClearColor(const Color4B& color) { _clearColor = color; }
    // Clears the target and resets the matrix and scissor stacks.
    void beginFrame();
    // Draws what is still batched; the host presents afterwards.
    void endFrame();
    // Draws the batched triangles now.
    void flush();

    // ---- model-view matrix stack (design units) ----
    void pushMatrix();
    void loadMatrix(const AffineTransform& m);
    // First `m`, then the current matrix.
    void multMatrix(const AffineTransform& m);
    void popMatrix();
    // Nodes pass their own transform when drawing; custom drawing code pushes, loads and
    // reads this one (and draws with it as its transform).
    const AffineTransform& getMatrix() const { return _matrix; }

    // ---- scissor (design units, world space) ----
    // Clips later drawing to `rect` intersected with the clip already in force.
    void pushScissor(const Rect& rect);
    // Restores the clip that was in force before the matching push.
    void popScissor();
    bool isScissorEnabled() const { return !_scissors.empty(); }
    // The clip in force in design units (the whole design area when none).
    Rect getScissorRect() const;

    // ---- commands ----
    void addCommand(CustomCommand* command);
    void addCustomCommand(const std::function<void()>& func);

    // ---- triangles ----
    // One quad: corners in local space in the order bottom-left, bottom-right, top-left,
    // top-right; texture coordinates 0..1 in the same order (ignored without texture).
    void drawQuad(Texture* texture, BlendMode blend, const AffineTransform& transform, const Vec2 corners[4],
                  const Vec2 uv[4], const Color4B& color);
    // A quad with one colour per corner (same corner order).
    void drawQuad(Texture* texture, BlendMode blend, const AffineTransform& transform, const Vec2 corners[4],
                  const Vec2 uv[4], const Color4B colors[4]);
    // Indexed triangles. `uv` may be null (no texture); `colors` holds one colour per vertex.
    void drawTriangles(Texture* texture, BlendMode blend, const AffineTransform& transform,
                       const Vec2* positions, const Vec2* uv, const Color4B* colors, int vertexCount,
                       const int* indices, int indexCount);

    // Batches drawn so far this frame (SDL geometry calls); for benchmarks and tests.
    int getDrawCallCount() const { return _drawCalls; }

  private:
    void setBatchState(Texture* texture, BlendMode blend);
    void applyClip();
    void avoidTransposedRectangles(int base, const int* indices);
    SDL_Texture* deviceTextureFor(Texture* texture);

    SDL_Renderer* _sdl;
    Size _designSize{960, 640};
    Rect _viewport{0, 0, 960, 640};
    AffineTransform _projection;
    Color4B _clearColor = Color4B::BLACK;

    AffineTransform _matrix;
    std::vector<AffineTransform> _matrixStack;
    std::vector<SDL_Rect> _scissors; // pixels, already intersected
    std::vector<Rect> _scissorDesign;
    SDL_Rect _clip{0, 0, 0, 0}; // pixels, what SDL clips to now

    Texture* _batchTexture = nullptr; // retained until the batch is drawn
    BlendMode _batchBlend = BlendMode::ALPHA;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    int _drawCalls = 0;
    bool _reportedFailure = false; // once, not every frame
};

} // namespace engine
