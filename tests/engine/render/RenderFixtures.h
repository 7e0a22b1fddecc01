#pragma once
// Small pictures made in code for the render tests, and probes that read colours back.
#include "engine/base/Types.h"
#include "engine/render/FontCache.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Texture.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace korvo::test {

// A w x h picture of one colour.
inline SDL_Surface* solidSurface(int w, int h, engine::Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return s;
}

// Four quadrants, as seen in the image file (top-left origin): top-left red, top-right
// green, bottom-left blue, bottom-right white. Shows which way a picture was turned.
inline SDL_Surface* quadrantSurface(int w, int h) {
    SDL_Surface* s = solidSurface(w, h, {255, 255, 255, 255});
    auto fill = [&](int x, int y, engine::Color4B c) {
        SDL_Rect r{x, y, w / 2, h / 2};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, {255, 0, 0, 255});
    fill(w / 2, 0, {0, 255, 0, 255});
    fill(0, h / 2, {0, 0, 255, 255});
    return s;
}

inline engine::Texture* solidTexture(int w, int h, engine::Color4B c, float scale = 1.f) {
    return engine::Texture::createWithSurface(solidSurface(w, h, c), scale);
}

// Writes `surface` as a PNG under the test's data folder and frees it; returns the path.
inline std::string writePng(SDL_Surface* surface, const std::string& name) {
    const char* dir = std::getenv("KORVO_DATA_DIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

inline bool near(engine::Color4B a, engine::Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The game's own font by path: a family name would be whatever face the machine's fontconfig
// picks, and text measurements would change with the fonts installed.
inline std::string bundledFont() {
    return std::string(KORVO_TEST_RES_DIR) + "/res/fonts/impact.ttf";
}

constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// A fresh engine with a 200 x 200 design area drawn one unit per pixel on a black target;
// system font names resolve to the shipped font.
class RenderFixture : public ::testing::Test {
  protected:
    // Family names (and the fallback for a missing font) mean the shipped font, whatever else
    // the machine has installed.
    RenderFixture() {
        engine::FontCache::getInstance()->setSystemFontResolver(
            [](const std::string&) { return bundledFont(); });
    }
    Harness h{{200, 200}};
    engine::SoftwareRenderTarget target{200, 200};

    engine::Color4B at(float x, float y) { return target.pixelAtDesign({x, y}); }
    // Pixels inside `r` (design units) that are not the black background.
    int litPixels(const engine::Rect& r) {
        int n = 0;
        for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y)
            for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x)
                if (!near(at(x + 0.5f, y + 0.5f), kBlack, 20)) ++n;
        return n;
    }
};

} // namespace korvo::test

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
} // namespace engine
