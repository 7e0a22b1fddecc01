// Draw cost of 2000 rotated, tinted sprites of one texture per frame in the software back
// end: through the engine's node tree and renderer, and through a plain loop that builds
// the same quads and hands them straight to SDL_RenderGeometry. Prints both and the ratio.
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/render/SoftwareRenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Both benchmarks draw the same pseudo-random placements with the same texture pixels, so the
// difference between them is the engine's own overhead. Each turns every sprite by one degree per
// iteration, and neither can reuse the last frame's corners. The reporter collects a time per
// benchmark while it prints, and main divides the two once all runs are over.
constexpr int kSprites = 2000;
constexpr int kWidth = 960, kHeight = 640;
constexpr int kTexture = 32;

struct Placement {
    float x, y, angle;
    Color3B tint;
};

// The fixed seed gives each caller the same list, which the comparison depends on.
std::vector<Placement> placements() {
    std::vector<Placement> out;
    out.reserve(kSprites);
    uint32_t seed = 12345;
    auto next = [&seed] {
        // The unsigned product wraps modulo 2^32. The shift then drops the low bits, which repeat
        // after short periods in this kind of generator.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < kSprites; ++i)
        out.push_back({float(next() % kWidth), float(next() % kHeight), float(next() % 360),
                       Color3B(uint8_t(next()), uint8_t(next()), uint8_t(next()))});
    return out;
}

// The centre has an alpha of 200 inside an opaque border, so drawing has to blend and not merely
// copy. The caller receives the surface.
SDL_Surface* texturePixels() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTexture, kTexture, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_Rect inner{8, 8, 16, 16};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 128, 128, 128, 200));
    return s;
}

void BM_EngineSprites(benchmark::State& state) {
    SoftwareRenderTarget target(kWidth, kHeight);
    Texture* texture = Texture::createWithSurface(texturePixels());
    texture->retain();
    Node* root = Node::create();
    root->retain();
    // These plain pointers hold no reference; they are used only while root still has the sprites
    // as children.
    std::vector<Sprite*> sprites;
    for (const Placement& p : placements()) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(p.x, p.y);
        s->setRotation(p.angle);
        s->setColor(p.tint);
        root->addChild(s);
        sprites.push_back(s);
    }
    for (auto _ : state) {
        // Every sprite turns each frame, so every transform is worked out again.
        for (Sprite* s : sprites)
            s->setRotation(s->getRotation() + 1);
        target.drawNode(root);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    root->release();
    texture->release();
}

// The vertex positions are rebuilt in each iteration, but the indices are laid out once because
// the quads keep their order.
void BM_PlainGeometry(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* pixels = texturePixels();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, pixels);
    SDL_FreeSurface(pixels);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<Placement> all = placements();
    std::vector<SDL_Vertex> vertices(kSprites * 4);
    std::vector<int> indices;
    // Corners 0 to 3 are bottom left, bottom right, top left and top right. Each quad is two
    // triangles sharing the edge between 1 and 2, so sprite 1 uses 4, 5, 6 and 6, 5, 7.
    for (int i = 0; i < kSprites; ++i)
        for (int k : {0, 1, 2, 2, 1, 3})
            indices.push_back(i * 4 + k);
    const float h = kTexture / 2.f;
    // Offsets from the sprite's centre, with y pointing up: 16 pixels each way for the 32 pixel
    // texture.
    const float cx[4] = {-h, h, -h, h}, cy[4] = {-h, -h, h, h};
    // SDL's texture coordinates start at the top, so the bottom corners take v = 1.
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (int i = 0; i < kSprites; ++i) {
            Placement& p = all[static_cast<std::size_t>(i)];
            p.angle += 1;
            // The minus sign makes positive angles turn clockwise with y up. At 90 degrees the
            // bottom right corner (16, -16) moves to (-16, -16), the bottom left.
            const double rad = -p.angle * std::numbers::pi / 180.0;
            const float cs = float(std::cos(rad)), sn = float(std::sin(rad));
            for (int k = 0; k < 4; ++k) {
                const float x = p.x + cs * cx[k] - sn * cy[k];
                const float y = p.y + sn * cx[k] + cs * cy[k];
                SDL_Vertex& v = vertices[static_cast<std::size_t>(i * 4 + k)];
                // SDL's y points down, so it is flipped here: y = 0 lands on the bottom edge at
                // 640.
                v.position = {x, float(kHeight) - y};
                v.color = {p.tint.r, p.tint.g, p.tint.b, 255};
                v.tex_coord = uv[k];
            }
        }
        // All 2000 quads go in one call, with 8000 vertices and 12000 indices.
        SDL_RenderGeometry(sdl, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGeometry)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps the time per frame of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the mean stands for the benchmark, else the single run does.
        for (const Run& r : runs) {
            // The bare function name carries no option suffixes, so it matches the names main
            // looks up.
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean")
                means[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times[name] = r.GetAdjustedRealTime();
        }
        // Means are copied last, so they replace a single run's time whatever order the entries
        // came in.
        for (const auto& [name, t] : means)
            times[name] = t;
    }
    // Times are in the unit each benchmark was registered with. Both use milliseconds, which
    // main's printed text relies on.
    std::map<std::string, double> times, means;
};

} // namespace

int main(int argc, char** argv) {
    // The final 0 leaves a video driver already set in the environment in place.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Director::getInstance(); // the engine's singletons exist before the first node
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto engine = reporter.times.find("BM_EngineSprites"), plain = reporter.times.find("BM_PlainGeometry");
    // A filter on the command line can leave either benchmark out, and then no ratio is printed.
    // With 6 ms for the engine and 4 ms for the plain loop it would be 1.500.
    if (engine != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::printf("2000 sprites per frame: engine %.3f ms, plain loop %.3f ms, ratio %.3f\n",
                    engine->second, plain->second, engine->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
