// Cost of delivering one touch (began and ended) to many listeners.
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/InputQueue.h"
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

EventListenerTouchOneByOne* listener(long* sink) {
    auto* l = EventListenerTouchOneByOne::create();
    // Every listener looks at the touch and passes: the worst case, all of them are asked.
    l->onTouchBegan = [sink](Touch* t, Event*) {
        *sink += static_cast<long>(t->getLocation().x);
        return false;
    };
    return l;
}

// The measured loop: one tap (began and ended) delivered to `listeners` listeners.
void tapRepeatedly(benchmark::State& state, int listeners, long& sink) {
    Director::getInstance()->stepFrame();
    EventDispatcher& d = Director::getInstance()->getEventDispatcher();
    InputQueue& input = Director::getInstance()->getInputQueue();
    for (auto _ : state) {
        input.touchBegan(0, Vec2(100, 100));
        input.touchEnded(0, Vec2(100, 100));
        input.flush(d);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * listeners);
    Director::getInstance()->reset();
}

// Listeners on N nodes spread over a two-level tree, ordered front-most first.
void BM_TouchToSceneGraphListeners(benchmark::State& state) {
    Scene* scene = freshScene();
    const auto n = static_cast<int>(state.range(0));
    long sink = 0;
    EventDispatcher& d = Director::getInstance()->getEventDispatcher();
    Node* group = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 20 == 0) {
            group = Node::create();
            scene->addChild(group, i % 3);
        }
        Node* node = Node::create();
        group->addChild(node, i % 5);
        d.addEventListenerWithSceneGraphPriority(listener(&sink), node);
    }
    tapRepeatedly(state, n, sink);
}
BENCHMARK(BM_TouchToSceneGraphListeners)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TouchToFixedPriorityListeners(benchmark::State& state) {
    freshScene();
    const auto n = static_cast<int>(state.range(0));
    long sink = 0;
    EventDispatcher& d = Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < n; ++i)
        d.addEventListenerWithFixedPriority(listener(&sink), (i % 7) - 3 == 0 ? 1 : (i % 7) - 3);
    tapRepeatedly(state, n, sink);
}
BENCHMARK(BM_TouchToFixedPriorityListeners)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
