// Listeners that add, remove and pause listeners and nodes from inside their own callbacks,
// driven by a seeded random source: nothing may crash, be delivered after removal, or
// outlive the engine reset (the sanitizer build checks the memory side).
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;
using korvo::test::Harness;

namespace {

// Random changes to nodes and listeners, made from inside touch callbacks. The live set is the
// test's own record of which listeners may still be called, and each callback checks itself
// against it. The callbacks hold a bare pointer to this object, so it must outlive the last
// dispatch.
class Chaos {
  public:
    explicit Chaos(Scene* scene) : _scene(scene) {
        for (int i = 0; i < 24; ++i)
            addNode();
    }

    void addNode() {
        Node* n = Node::create();
        _scene->addChild(n, static_cast<int>(engine::random() % 5) - 2);
        _nodes.push_back(n);
        addListenerTo(n);
    }

    void addListenerTo(Node* n) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(engine::random() % 4 == 0);
        // Membership is checked before acting, because the action may remove this very listener.
        l->onTouchBegan = [this, l](Touch*, Event*) {
            EXPECT_TRUE(_live.count(l)) << "a removed listener was called";
            act();
            return engine::random() % 2 == 0;
        };
        l->onTouchEnded = [this, l](Touch*, Event*) {
            EXPECT_TRUE(_live.count(l)) << "a removed listener was called";
            act();
        };
        // Without a node the listener gets a fixed priority: 1 in one case of seven, otherwise -2,
        // and never 0.
        if (n)
            dispatcher().addEventListenerWithSceneGraphPriority(l, n);
        else
            dispatcher().addEventListenerWithFixedPriority(
                l, static_cast<int>(engine::random() % 7) - 3 == 0 ? 1 : -2);
        _live.insert(l);
        l->retain(); // kept so that addresses stay unique while the test compares them
        _all.push_back(l);
    }

    void act() {
        switch (engine::random() % 8) {
        case 0:
            // Once no nodes are left the pick is null and this too adds a fixed priority listener.
            addListenerTo(pickNode());
            break;
        case 1:
            addListenerTo(nullptr);
            break;
        case 2: {
            // The list also holds listeners removed earlier, so removing one twice is part of the
            // test.
            EventListener* l = _all[engine::random() % _all.size()];
            _live.erase(l);
            dispatcher().removeEventListener(l);
            break;
        }
        case 3:
            if (Node* n = pickNode()) {
                // The node's listeners are struck off while they still name it, and the node
                // leaves the list before its parent lets it go, so it cannot be picked again.
                for (EventListener* l : _all)
                    if (l->getAssociatedNode() == n) _live.erase(l);
                std::erase(_nodes, n);
                n->removeFromParent();
            }
            break;
        case 4:
            if (Node* n = pickNode()) n->pause();
            break;
        case 5:
            if (Node* n = pickNode()) n->resume();
            break;
        case 6:
            dispatcher().dispatchCustomEvent("nested");
            break;
        default:
            break;
        }
    }

    Node* pickNode() { return _nodes.empty() ? nullptr : _nodes[engine::random() % _nodes.size()]; }
    EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // Nothing may be dispatched after this: the removal case takes a remainder by the list's size,
    // which is now 0.
    void releaseAll() {
        for (EventListener* l : _all)
            l->release();
        _all.clear();
    }
    std::size_t created() const { return _all.size(); }

  private:
    Scene* _scene;
    std::vector<Node*> _nodes;
    std::set<EventListener*> _live;
    std::vector<EventListener*> _all; // retained
};

TEST(DispatcherStress, ChangesFromInsideCallbacksStaySafe) {
    // Taken before the harness exists, so everything created inside the block must be gone after
    // it.
    const std::size_t baseline = Ref::liveCount();
    {
        Harness h;
        // A fixed seed makes a failing sequence repeatable.
        seedRandom(20261222);
        Scene* scene = h.run(Scene::create());
        Chaos chaos(scene);
        int nested = 0;
        Director::getInstance()->getEventDispatcher().addCustomEventListener("nested",
                                                                             [&](EventCustom*) { ++nested; });
        for (int frame = 0; frame < 300; ++frame) {
            h.touchDown({static_cast<float>(frame % 100), 10}, frame % 3);
            h.step();
            h.touchUp({0, 0}, frame % 3);
            h.step();
            // Adds 12 nodes over the run to make up for those removed.
            if (frame % 25 == 0) chaos.addNode();
        }
        EXPECT_GT(chaos.created(), 24u);
        // Proves that events were really dispatched from within touch callbacks.
        EXPECT_GT(nested, 0);
        // The engine drops its references first; the test's own then are the last to go.
        Director::getInstance()->reset();
        chaos.releaseAll();
    }
    EXPECT_EQ(Ref::liveCount(), baseline);
}

} // namespace
