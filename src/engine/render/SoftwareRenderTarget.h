#pragma once
// A renderer drawing into a memory surface with SDL's software renderer: no display needed.
// Tests probe its pixels, tools save it as PNG.
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

class Node;

class SoftwareRenderTarget {
  public:
    // `width` x `height` pixels; the design area covers it all, one unit per pixel, until
    // setDesignSize says otherwise.
    SoftwareRenderTarget(int width, int height);
    ~SoftwareRenderTarget();
    SoftwareRenderTarget(const SoftwareRenderTarget&) = delete;
    SoftwareRenderTarget& operator=(const SoftwareRenderTarget&) = delete;

    // False when SDL could not make the surface or renderer (then drawing does nothing).
    bool isValid() const { return _renderer != nullptr; }
    Renderer& getRenderer() { return *_renderer; }
    SDL_Surface* getSurface() const { return _surface; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // Design units stretched over the whole surface.
    void setDesignSize(const Size& size);
    void setClearColor(const Color4B& color);
    // One frame: clear, draw `node` (and its children) with no parent transform, finish.
    void drawNode(Node* node);
    // One frame of the Director's running scene.
    void drawRunningScene();

    // Pixel (x right, y down from the top-left); transparent black outside the surface.
    Color4B pixelAt(int x, int y) const;
    // The pixel under a design-space point (y up).
    Color4B pixelAtDesign(const Vec2& point) const;
    // Writes the surface as PNG; false (and a log line) on failure.
    bool savePng(const std::string& path) const;

    // One call for tools: draws `node` with `designSize` stretched over `width` x `height`
    // pixels and writes the PNG. False when anything fails.
    static bool renderToPng(Node* node, const Size& designSize, int width, int height,
                            const std::string& path);

  private:
    int _width, _height;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
};

} // namespace engine
