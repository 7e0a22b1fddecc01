#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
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
    dropDeviceCopies(nullptr);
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
    for (const DeviceCopy& d : _devices)
        if (d.owner == renderer) return d.texture;
    SDL_Texture* device = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!device) {
        logf(LogLevel::Error, "Texture: cannot upload '%s': %s", _path.c_str(), SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        // Pictures are scaled freely (backgrounds stretched to the window, buttons pressed).
        SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
    }
    if (_devices.empty()) uploaded().push_back(this);
    _devices.push_back({renderer, device});
    return device;
}

void Texture::dropDeviceCopies(SDL_Renderer* owner) {
    if (_devices.empty()) return;
    for (auto it = _devices.begin(); it != _devices.end();) {
        if (owner && it->owner != owner) {
            ++it;
            continue;
        }
        if (it->texture) SDL_DestroyTexture(it->texture);
        it = _devices.erase(it);
    }
    if (_devices.empty()) {
        auto& list = uploaded();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void Texture::releaseDeviceTextures(SDL_Renderer* renderer) {
    if (!renderer) return;
    std::vector<Texture*> copy = uploaded();
    for (Texture* t : copy)
        t->dropDeviceCopies(renderer);
}

} // namespace engine
