/*
 * Holds a picture's pixels in main memory and makes one device copy for each renderer that draws
 * it. Pixels arrive with a surface or from a decoder run by the first getSurface call;
 * getSDLTexture uploads them and frees them again if a reload function can bring them back.
 * Textures with device entries are listed in uploaded(), so that releaseDeviceTextures can reach
 * them before their renderer is destroyed.
 */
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
    // The pointers are not retained. A texture is listed exactly while _devices is not empty, and
    // the destructor takes it off.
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
        // The surface passed in belongs to this function, so it is freed whether or not the
        // conversion worked.
        SDL_FreeSurface(surface);
        if (!rgba) {
            logf(LogLevel::Error, "Texture: cannot convert pixels: %s", SDL_GetError());
            return nullptr;
        }
    }
    return createWithInit<Texture>(rgba, contentScale);
}

Texture* Texture::createDecodedWhenUsed(int width, int height, float contentScale, Decoder decode) {
    if (width <= 0 || height <= 0 || !decode) return nullptr;
    return createWithInit<Texture>(width, height, contentScale, std::move(decode));
}

bool Texture::init(int width, int height, float contentScale, Decoder decode) {
    _width = width;
    _height = height;
    // The scale is a divisor in getContentSize, so zero or a negative value becomes 1.
    _contentScale = contentScale > 0 ? contentScale : 1.f;
    _decode = std::move(decode);
    return true;
}

SDL_Surface* Texture::getSurface() const {
    if (_surface) return _surface;
    // Once the first decode is done, a dropped copy comes back from the reload.
    Decoder decode = _decode ? std::move(_decode) : _reload;
    // A moved-from std::function may still hold something; clearing it makes sure the next call
    // turns to _reload.
    _decode = nullptr;
    if (!decode) return nullptr;
    _surface = decode();
    // Width and height were fixed before decoding and sprites are laid out by them, so a surface
    // of another size or format is replaced by a clear one, not adopted.
    if (_surface && (_surface->w != _width || _surface->h != _height ||
                     _surface->format->format != SDL_PIXELFORMAT_RGBA32)) {
        logf(LogLevel::Error, "Texture: '%s' decoded as %dx%d, not the %dx%d its header says; shown clear",
             _path.c_str(), _surface->w, _surface->h, _width, _height);
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    if (!_surface) {
        // The size was promised to every sprite already measured with it; keep it, clear.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
        if (_surface) SDL_FillRect(_surface, nullptr, 0);
    }
    return _surface;
}

bool Texture::init(SDL_Surface* rgba, float contentScale) {
    _surface = rgba;
    _width = rgba->w;
    _height = rgba->h;
    _contentScale = contentScale > 0 ? contentScale : 1.f;
    return true;
}

std::size_t Texture::heldBytes() const {
    const std::size_t copies = (_surface ? 1 : 0) + _devices.size();
    // Widening before multiplying keeps large pictures from overflowing int. A 256x128 picture
    // held once here and once on a device counts 2 * 256 * 128 * 4 = 262144 bytes.
    return copies * std::size_t(_width) * std::size_t(_height) * 4;
}

SDL_Texture* Texture::getSDLTexture(SDL_Renderer* renderer) {
    for (const DeviceCopy& d : _devices)
        if (d.owner == renderer) return d.texture;
    SDL_Surface* pixels = getSurface();
    SDL_Texture* device = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
    if (!device) {
        logf(LogLevel::Error, "Texture: cannot upload '%s': %s", _path.c_str(), SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        // Pictures are scaled freely (backgrounds stretched to the window, buttons pressed).
        SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
    }
    if (_devices.empty()) uploaded().push_back(this);
    // A failed upload is stored as null too, so later draws with this renderer return at the top
    // without trying or logging again.
    _devices.push_back({renderer, device});
    // The renderer copied the pixels; ours would only double what the picture costs.
    if (device && _reload) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    return device;
}

void Texture::dropDeviceCopies(SDL_Renderer* owner) {
    if (_devices.empty()) return;
    for (auto it = _devices.begin(); it != _devices.end();) {
        // A null owner matches every entry, which is how the destructor clears them all.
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
    // Null must stop here, because dropDeviceCopies would take it to mean all renderers.
    if (!renderer) return;
    // dropDeviceCopies erases from the shared list when a texture's last copy goes, so the loop
    // walks a copy of it.
    std::vector<Texture*> copy = uploaded();
    for (Texture* t : copy)
        t->dropDeviceCopies(renderer);
}

} // namespace engine
