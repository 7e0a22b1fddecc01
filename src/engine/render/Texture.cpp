#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Textures holding a device copy, so a renderer going away can take its copies with it.
std::vector<Texture*>& uploaded() {
    static std::vector<Texture*> list;
    return list;
}
} // namespace

Texture::Texture() = default;

Texture::~Texture() {
    dropDeviceTexture();
    if (_surface) SDL_FreeSurface(_surface);
}

Texture* Texture::createWithSurface(SDL_Surface* surface, float contentScale) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) {
            logf(LogLevel::Error, "Texture: cannot convert pixels: %s", SDL_GetError());
            return nullptr;
        }
    }
    return createWithInit<Texture>(rgba, contentScale);
}

bool Texture::init(SDL_Surface* rgba, float contentScale) {
    _surface = rgba;
    _width = rgba->w;
    _height = rgba->h;
    _contentScale = contentScale > 0 ? contentScale : 1.f;
    return true;
}

SDL_Texture* Texture::getSDLTexture(SDL_Renderer* renderer) {
    if (_device && _deviceOwner == renderer) return _device;
    dropDeviceTexture();
    _device = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!_device) {
        logf(LogLevel::Error, "Texture: cannot upload '%s': %s", _path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(_device, SDL_BLENDMODE_BLEND);
    _deviceOwner = renderer;
    uploaded().push_back(this);
    return _device;
}

void Texture::dropDeviceTexture() {
    if (!_device) return;
    SDL_DestroyTexture(_device);
    _device = nullptr;
    _deviceOwner = nullptr;
    auto& list = uploaded();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Texture::releaseDeviceTextures(SDL_Renderer* renderer) {
    std::vector<Texture*> copy = uploaded();
    for (Texture* t : copy)
        if (t->_deviceOwner == renderer) t->dropDeviceTexture();
}

} // namespace engine
