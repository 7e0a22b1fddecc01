// 50 skeletal animations playing at once, as a busy screen has them: the cost of one frame's
// update (timelines sampled, bones posed) and of one frame's drawing into a software target.
// Each skeleton has 8 bones in a chain, 8 region slots and a looping animation that keys
// rotation, translation, scale and colour with Bézier curves.
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// The fixture is written once to a temporary folder, and each benchmark builds its own crowd of
// nodes from it before its timed loop, so writing and loading stay out of the figures. The update
// benchmark only moves the nodes' time forward. The draw benchmark never does, so it repeats the
// same picture and leaves the cost of moving time out of its figure.
constexpr int kSkeletons = 50;
constexpr int kBones = 8;

// The process id in the folder name keeps benchmarks running side by side from overwriting each
// other's files.
std::string writeFixture() {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("korvo-bench-skel-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir);
    nlohmann::json j;
    j["skeleton"] = {{"width", 100}, {"height", 100}};
    j["bones"].push_back({{"name", "root"}});
    nlohmann::json skin, bones, slots;
    std::string atlas = "\nbench.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < kBones; ++i) {
        std::string name = "b" + std::to_string(i);
        // The first bone hangs from root and each later one from the bone before it (b3 from b2),
        // so every parent is listed ahead of its child.
        j["bones"].push_back({{"name", name},
                              {"parent", i ? "b" + std::to_string(i - 1) : "root"},
                              {"x", 10},
                              {"length", 10}});
        j["slots"].push_back({{"name", name}, {"bone", name}, {"attachment", name}});
        skin[name][name] = {{"width", 20}, {"height", 20}};
        // A step of 24 with regions 20 wide leaves a gap of 4 pixels; the last region starts at
        // 168 and ends at 188, inside the 256 pixel page.
        atlas += name + "\n  rotate: false\n  xy: " + std::to_string(i * 24) +
                 ", 0\n  size: 20, 20\n  orig: 20, 20\n"
                 "  offset: 0, 0\n  index: -1\n";
        nlohmann::json rotate, translate, scale, color;
        // Eleven keys span one second. The angle alternates between 0 and 20 and is 0 at both
        // ends, so the rotation loops without a jump, while x ends at 10 % 3 = 1 after starting at
        // 0.
        for (int k = 0; k <= 10; ++k) {
            float t = k * 0.1f;
            rotate.push_back({{"time", t}, {"angle", (k % 2) * 20}, {"curve", {0.25, 0, 0.75, 1}}});
            translate.push_back({{"time", t}, {"x", k % 3}, {"y", k % 2}, {"curve", {0.25, 0, 0.75, 1}}});
            scale.push_back({{"time", t}, {"x", 1 + 0.1 * (k % 2)}, {"y", 1}});
        }
        color.push_back({{"time", 0}, {"color", "ffffffff"}});
        color.push_back({{"time", 1}, {"color", "ff8080c0"}});
        bones[name] = {{"rotate", rotate}, {"translate", translate}, {"scale", scale}};
        slots[name] = {{"color", color}};
    }
    j["skins"]["default"] = skin;
    j["animations"]["Idle"] = {{"bones", bones}, {"slots", slots}};
    // Each temporary stream is closed at the end of its statement, so the files are complete
    // before a skeleton is loaded.
    std::ofstream(dir + "/bench.json") << j.dump();
    std::ofstream(dir + "/bench.atlas") << atlas;
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 200, 120, 40, 255));
    SDL_SaveBMP(page, (dir + "/bench.png").c_str());
    SDL_FreeSurface(page);
    return dir;
}

struct Crowd {
    std::vector<SkeletonAnimation*> nodes;
    Crowd() {
        static const std::string dir = writeFixture();
        for (int i = 0; i < kSkeletons; ++i) {
            SkeletonAnimation* n =
                SkeletonAnimation::createWithFile(dir + "/bench.json", dir + "/bench.atlas", 0.5f);
            // The nodes have no parent, so the crowd holds its own reference to each until its
            // destructor gives it back.
            n->retain();
            n->setAnimation(0, "Idle", true);
            // The last node starts 49 * 0.013 = 0.637 s in, still within the one second loop.
            n->advance(i * 0.013f); // not all in step
            nodes.push_back(n);
        }
    }
    ~Crowd() {
        for (SkeletonAnimation* n : nodes)
            n->release();
    }
};

void BM_Update50Skeletons(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        for (SkeletonAnimation* n : crowd.nodes)
            n->advance(1 / 60.f);
        benchmark::ClobberMemory();
    }
    state.SetLabel("one frame, 50 skeletons x 8 bones");
}
BENCHMARK(BM_Update50Skeletons)->Unit(benchmark::kMicrosecond);

void BM_Draw50Skeletons(benchmark::State& state) {
    Crowd crowd;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        // The inner scope destroys this renderer before the SDL renderer it was given.
        Renderer renderer(sdl);
        renderer.setProjection(Size(960, 640), Rect(0, 0, 960, 640));
        for (auto _ : state) {
            renderer.beginFrame();
            for (int i = 0; i < kSkeletons; ++i) {
                // Ten columns and five rows: node 49 lands at (870, 520), inside the 960x640
                // target.
                AffineTransform at{1, 0, 0, 1, 60.f + (i % 10) * 90.f, 80.f + (i / 10) * 110.f};
                crowd.nodes[i]->draw(renderer, at);
            }
            renderer.endFrame();
        }
        state.counters["drawCalls"] = renderer.getDrawCallCount();
    }
    // SDL destroys a renderer's textures along with it, so the engine's must be let go first.
    Texture::releaseDeviceTextures(sdl);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    state.SetLabel("one frame into a 960x640 software target");
}
BENCHMARK(BM_Draw50Skeletons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
