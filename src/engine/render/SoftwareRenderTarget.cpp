/*
 * Owns an SDL surface, a software renderer bound to it and the engine Renderer on top, built in
 * that order and torn down in reverse. A failed step leaves the later pointers null, and the
 * drawing calls test `_renderer` before doing anything. Each draw call is one whole frame, whose
 * pixels stay in the surface for pixelAt and savePng to read.
 */
#include "engine/render/SoftwareRenderTarget.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

namespace engine {

SoftwareRenderTarget::SoftwareRenderTarget(int width, int height) : _width(width), _height(height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_surface) {
        logf(LogLevel::Error, "SoftwareRenderTarget: cannot make a %dx%d surface: %s", width, height,
             SDL_GetError());
        return;
    }
    _sdl = SDL_CreateSoftwareRenderer(_surface);
    if (!_sdl) {
        logf(LogLevel::Error, "SoftwareRenderTarget: no software renderer: %s", SDL_GetError());
        return;
    }
    _renderer = std::make_unique<Renderer>(_sdl);
    setDesignSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

SoftwareRenderTarget::~SoftwareRenderTarget() {
    // The SDL renderer in turn draws into `_surface`, so the surface is freed last.
    _renderer.reset(); // its textures go before the SDL renderer they belong to
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_surface) SDL_FreeSurface(_surface);
}

void SoftwareRenderTarget::setDesignSize(const Size& size) {
    // The design size changes while the pixel area stays the whole surface: 480x320 units on
    // 960x640 pixels makes each unit 2 pixels.
    if (_renderer)
        _renderer->setProjection(size, Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)));
}

void SoftwareRenderTarget::setClearColor(const Color4B& color) {
    if (_renderer) _renderer->setClearColor(color);
}

void SoftwareRenderTarget::drawNode(Node* node) {
    if (!_renderer) return;
    _renderer->beginFrame();
    if (node) node->visit(*_renderer, AffineTransform::IDENTITY);
    _renderer->endFrame();
}

void SoftwareRenderTarget::drawRunningScene() {
    if (!_renderer) return;
    _renderer->beginFrame();
    Director::getInstance()->drawScene(*_renderer);
    _renderer->endFrame();
}

Color4B SoftwareRenderTarget::pixelAt(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // `pitch` is the row length in bytes and may exceed `_width` * 4, so the row is found in bytes
    // first and then indexed in 4-byte pixels.
    const auto* row =
        static_cast<const uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Color4B c;
    SDL_GetRGBA(value, _surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

Color4B SoftwareRenderTarget::pixelAtDesign(const Vec2& point) const {
    if (!_renderer) return {};
    Vec2 p = _renderer->designToPixel(point);
    // Floor, not a plain cast: -0.5 becomes -1 and counts as outside, where truncation would give
    // 0 and read the edge pixel.
    return pixelAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool SoftwareRenderTarget::savePng(const std::string& path) const {
    if (!_surface) return false;
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        logf(LogLevel::Warning, "SoftwareRenderTarget: cannot write '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool SoftwareRenderTarget::renderToPng(Node* node, const Size& designSize, int width, int height,
                                       const std::string& path) {
    SoftwareRenderTarget target(width, height);
    if (!target.isValid()) return false;
    target.setDesignSize(designSize);
    // A null `node` is not an error here: the frame is still begun and ended, and the PNG is
    // written without any node drawn.
    target.drawNode(node);
    return target.savePng(path);
}

} // namespace engine
