// Per-frame cost of the scheduler and the action manager with many running actions.
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

Scene* freshScene() {
    Director* d = Director::getInstance();
    d->reset();
    Scene* s = Scene::create();
    d->runWithScene(s);
    return s;
}

// One frame with N nodes, each running a forever-repeating move sequence (the shape the
// game's looping element animations have).
void BM_FrameWithRunningActions(benchmark::State& state) {
    Scene* scene = freshScene();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
    }
    Director::getInstance()->stepFrame();
    for (auto _ : state)
        Director::getInstance()->stepFrame();
    state.SetItemsProcessed(state.iterations() * n);
    Director::getInstance()->reset();
}
BENCHMARK(BM_FrameWithRunningActions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N per-frame node updates plus N interval timers (every 1/30 s).
void BM_FrameWithUpdatesAndTimers(benchmark::State& state) {
    Scene* scene = freshScene();
    const auto n = static_cast<int>(state.range(0));
    long sink = 0;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->schedule([&sink](float) { ++sink; }, 0, "update");
        node->schedule([&sink](float) { ++sink; }, 1.f / 30, "timer");
    }
    Director::getInstance()->stepFrame();
    for (auto _ : state)
        Director::getInstance()->stepFrame();
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * n);
    Director::getInstance()->reset();
}
BENCHMARK(BM_FrameWithUpdatesAndTimers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
