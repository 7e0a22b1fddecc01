#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Gives fully transparent pixels the colour of their visible neighbours (two pixels deep).
// Filtered scaling mixes a pixel with its neighbours; with straight alpha, transparent
// pixels that happen to be black would otherwise darken every soft edge.
void bleedIntoTransparentPixels(SDL_Surface* s) {
    const int w = s->w, h = s->h, pitch = s->pitch / 4;
    auto* px = static_cast<Uint32*>(s->pixels);
    const SDL_PixelFormat* f = s->format;
    bool anyClear = false, anyVisible = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool clear = (px[y * pitch + x] & f->Amask) == 0;
            anyClear = anyClear || clear;
            anyVisible = anyVisible || !clear;
        }
    if (!anyClear || !anyVisible) return;
    const std::size_t count = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h);
    std::vector<uint8_t> known(count), knownBefore(count);
    for (std::size_t i = 0; i < count; ++i)
        known[i] = (px[i] & f->Amask) != 0;
    for (int pass = 0; pass < 2; ++pass) {
        knownBefore = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * pitch + x);
                if (knownBefore[at]) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::size_t nb = static_cast<std::size_t>(ny * pitch + nx);
                    if (!knownBefore[nb]) continue;
                    Uint8 cr, cg, cb, ca;
                    SDL_GetRGBA(px[nb], f, &cr, &cg, &cb, &ca);
                    r += cr;
                    g += cg;
                    b += cb;
                    ++n;
                }
                if (!n) continue;
                // Alpha stays 0: the pixel is still invisible, only its colour changes.
                px[at] = SDL_MapRGBA(f, Uint8(r / n), Uint8(g / n), Uint8(b / n), 0);
                known[at] = 1;
            }
    }
}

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
    if (SDL_LockSurface(rgba) == 0) {
        bleedIntoTransparentPixels(rgba);
        SDL_UnlockSurface(rgba);
    }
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
