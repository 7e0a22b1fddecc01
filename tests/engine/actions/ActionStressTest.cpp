// Actions and timers whose callbacks stop, start and remove things, chosen by a seeded
// random source: nothing may crash or stay alive after the engine reset (the sanitizer
// build checks the memory side).
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using korvo::test::Harness;

namespace {

class Mayhem {
  public:
    explicit Mayhem(Scene* scene) : _scene(scene) {
        for (int i = 0; i < 30; ++i)
            addNode();
    }

    void addNode() {
        Node* n = Node::create();
        _scene->addChild(n);
        _nodes.pushBack(n);
        n->runAction(randomAction(2));
    }

    // Anything that can run on a node, RepeatForever included.
    Action* randomAction(int depth) {
        if (engine::random() % 6 == 0) {
            const float d = static_cast<float>(engine::random() % 20 + 1) / 60.f;
            return RepeatForever::create(
                Sequence::create(DelayTime::create(d), CallFunc::create([this] { act(); })));
        }
        return finite(depth);
    }

    // What a sequence, spawn or repeat can hold.
    FiniteTimeAction* finite(int depth) {
        const float d = static_cast<float>(engine::random() % 20) / 60.f;
        switch (depth > 0 ? engine::random() % 6 : engine::random() % 3) {
        case 0:
            return MoveBy::create(d, Vec2(1, 0));
        case 1:
            return CallFunc::create([this] { act(); });
        case 2:
            return FadeTo::create(d, 10);
        case 3:
            return Sequence::create(finite(depth - 1), CallFunc::create([this] { act(); }),
                                    finite(depth - 1));
        case 4:
            return Spawn::create(finite(depth - 1), CallFunc::create([this] { act(); }));
        default:
            return Repeat::create(finite(depth - 1), 3);
        }
    }

    void act() {
        ++_acts;
        Node* n = pickNode();
        if (!n) return;
        switch (engine::random() % 9) {
        case 0:
            n->stopAllActions();
            break;
        case 1:
            n->runAction(randomAction(1));
            break;
        case 2:
            n->removeFromParent();
            break;
        case 3:
            n->pause();
            break;
        case 4:
            n->resume();
            break;
        case 5:
            n->scheduleOnce([this](float) { act(); }, 0.05f, "once");
            break;
        case 6:
            n->unschedule("once");
            break;
        case 7:
            n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
            break;
        default:
            addNode();
            break;
        }
    }

    Node* pickNode() {
        // Taken-out nodes (by this or by RemoveSelf) are found by their missing parent; the
        // list keeps them alive until then.
        for (std::size_t i = _nodes.size(); i-- > 0;)
            if (!_nodes[i]->getParent()) _nodes.erase(i);
        return _nodes.empty() ? nullptr : _nodes[engine::random() % _nodes.size()];
    }
    int acts() const { return _acts; }
    void clear() { _nodes.clear(); }

  private:
    Scene* _scene;
    RefVector<Node> _nodes;
    int _acts = 0;
};

TEST(ActionStress, CallbacksChangingActionsAndTheTreeStaySafe) {
    const std::size_t baseline = Ref::liveCount();
    {
        Harness h;
        seedRandom(7);
        Scene* scene = h.run(Scene::create());
        Mayhem mayhem(scene);
        for (int frame = 0; frame < 600; ++frame) {
            h.step();
            if (scene->getChildrenCount() < 5) mayhem.addNode();
        }
        EXPECT_GT(mayhem.acts(), 20); // the callbacks did run
        Director::getInstance()->reset();
        mayhem.clear();
    }
    EXPECT_EQ(Ref::liveCount(), baseline);
}

} // namespace
