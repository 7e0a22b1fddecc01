/*
 * Drives events through the dispatcher and checks who hears them and in what order. A test
 * registers listeners on nodes or at fixed priorities, queues touches or keys on the harness and
 * calls step(), which is when queued input is delivered; the callbacks record what they hear for
 * comparison afterwards. Custom events skip the queue and reach their listeners inside the
 * dispatch call. The fixture runs a scene first because a listener on a node outside the running
 * scene starts paused.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/base/Director.h"
#include "engine/events/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using korvo::test::Harness;

namespace {

class Dispatch : public ::testing::Test {
  protected:
    void SetUp() override { scene = h.run(Scene::create()); }
    EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A one-by-one listener on `node` (or fixed `priority` when node is null) that writes
    // "<name>:<phase>" and claims began touches when `claim` is set.
    EventListenerTouchOneByOne* touchSpy(const std::string& name, Node* node, int priority = 0,
                                         bool claim = true, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by value because the call that passed them is long over when
        // a touch arrives. The result decides whether the later phases of that touch come here.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        if (node)
            dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        else
            dispatcher().addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    Node* child(Node* parent, int z, const std::string& name) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

    Harness h;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Drawing goes underBack, back, backChild, later, front, and touches meet the nodes in reverse.
// Negative priorities come before that whole walk and positive ones after it, each group in
// ascending order. The spies register in a different order, claim without swallowing and ignore
// the touch's position, so all nine are heard.
TEST_F(Dispatch, FrontMostNodeFirstAndFixedPrioritiesAroundTheSceneGraph) {
    Node* back = child(scene, 0, "back");
    Node* front = child(scene, 5, "front");
    Node* backChild = child(back, 1, "backChild");  // drawn after back, still behind front
    Node* underBack = child(back, -1, "underBack"); // drawn before its parent
    Node* later = child(scene, 0, "later");         // same z as back, arrived later: in front of it
    touchSpy("plus2", nullptr, 2);
    touchSpy("back", back);
    touchSpy("minus1", nullptr, -1);
    touchSpy("underBack", underBack);
    touchSpy("front", front);
    touchSpy("backChild", backChild);
    touchSpy("later", later);
    touchSpy("minus5", nullptr, -5);
    touchSpy("plus1", nullptr, 1);
    h.touchDown({10, 10});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"minus5:began", "minus1:began", "front:began", "later:began",
                                             "backChild:began", "back:began", "underBack:began",
                                             "plus1:began", "plus2:began"}));
}

TEST_F(Dispatch, OrderFollowsZOrderChanges) {
    Node* a = child(scene, 0, "a");
    Node* b = child(scene, 1, "b");
    touchSpy("a", a);
    touchSpy("b", b);
    // Raised from 0 to 2, above b's 1, after both listeners were registered: an order fixed at
    // registration would still put b first.
    a->setLocalZOrder(2);
    h.touchDown({0, 0});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began"}));
}

TEST_F(Dispatch, SwallowedTouchIsHiddenFromListenersBehindForItsWholeLife) {
    Node* back = child(scene, 0, "back");
    Node* front = child(scene, 1, "front");
    touchSpy("back", back);
    touchSpy("front", front, 0, true, true);
    auto* all = EventListenerTouchAllAtOnce::create();
    int allCalls = 0;
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++allCalls; };
    dispatcher().addEventListenerWithFixedPriority(all, 1);
    // All three phases wait in the queue and are delivered by the single step below, so front's
    // claim on the began already steers the move and the end.
    h.touchDown({1, 1});
    h.touchMove({2, 2});
    h.touchUp({3, 3});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
    EXPECT_EQ(allCalls, 0);
}

TEST_F(Dispatch, UnclaimedOrUnswallowedTouchesGoOn) {
    Node* back = child(scene, 0, "back");
    Node* front = child(scene, 1, "front");
    touchSpy("back", back);
    touchSpy("front", front, 0, /*claim=*/false, /*swallow=*/true); // swallows only what it claims
    h.touchDown({1, 1});
    h.touchUp({1, 1});
    h.step();
    // Only the claimant hears the end.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "back:ended"}));
}

TEST_F(Dispatch, TouchCarriesLocationPreviousAndStart) {
    auto* l = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Each move overwrites seen, leaving the last one: at (30, 40), previous (15, 25) and still
    // the original start (10, 20).
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen = {t->getLocation(), t->getPreviousLocation(), t->getStartLocation()};
    };
    dispatcher().addEventListenerWithFixedPriority(l, -1);
    h.touchDown({10, 20});
    h.touchMove({15, 25});
    h.touchMove({30, 40});
    h.step();
    EXPECT_EQ(seen, (std::vector<Vec2>{{30, 40}, {15, 25}, {10, 20}}));
    EXPECT_EQ(l->getClaimedTouches().size(), 1u);
    h.touchUp({30, 40});
    h.step();
    EXPECT_TRUE(l->getClaimedTouches().empty());
    EXPECT_EQ(Director::getInstance()->getInputQueue().activeTouchCount(), 0u);
}

TEST_F(Dispatch, PausedNodesHearNothingUntilResumedAndDieWithTheirListeners) {
    Node* n = child(scene, 0, "n");
    touchSpy("n", n);
    n->pause();
    // Input met while paused is lost, not saved up: after resuming, the log holds one began and
    // one ended, from the second tap alone.
    h.tap({0, 0});
    h.step();
    EXPECT_TRUE(log.empty());
    n->resume();
    h.tap({0, 0});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:ended"}));
    std::size_t before = dispatcher().getListenerCount();
    n->removeFromParent();
    h.step(); // drains the pool: the node and its listener go
    EXPECT_EQ(dispatcher().getListenerCount(), before - 1);
}

TEST_F(Dispatch, ListenersOfNodesOffStageStartPaused) {
    Node* n = Node::create();
    // With no parent, the node would go when step() drains the pool; this reference carries it to
    // addChild.
    n->retain();
    touchSpy("n", n);
    h.tap({0, 0});
    h.step();
    EXPECT_TRUE(log.empty());
    // Entering the running scene resumes the listener. The release must come after it, when the
    // parent holds a reference of its own.
    scene->addChild(n);
    n->release();
    h.tap({0, 0});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(Dispatch, ListenersChangedDuringDeliveryTakeEffectSafely) {
    Node* a = child(scene, 2, "a");
    Node* b = child(scene, 1, "b");
    EventListenerTouchOneByOne* lb = touchSpy("b", b);
    auto* la = EventListenerTouchOneByOne::create();
    // Capturing by reference lets the callback name la, the listener it belongs to. After removing
    // itself it still has to return normally, so the listener must outlive its removal until the
    // call is over.
    la->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a:began");
        dispatcher().removeEventListener(lb); // removed later in the list: skipped at once
        touchSpy("new", nullptr, -3);         // added: first hears the next event
        dispatcher().removeEventListener(la); // itself, while running
        // Unclaimed, the touch would go on to b, so b's silence comes from its removal.
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(la, a);
    h.touchDown({0, 0});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
    log.clear();
    // A new ID, because touch 0 was never lifted and a second began with its ID would first cancel
    // it.
    h.touchDown({0, 0}, 1);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"new:began"}));
}

TEST_F(Dispatch, AButtonThatReplacesTheSceneOnReleaseIsSafe) {
    // The pattern of every menu button: the old scene and its listener go while the
    // listener's own callback runs.
    Node* button = child(scene, 0, "button");
    Scene* next = Scene::create();
    next->retain();
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [&, button](Touch*, Event*) {
        Director::getInstance()->replaceScene(next);
        log.push_back(button->getName()); // the node is still alive until the frame ends
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, button);
    // Taken with the button's listener registered, so one fewer afterwards means the old scene
    // took it along.
    const std::size_t before = dispatcher().getListenerCount();
    h.tap({1, 1});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"button"}));
    EXPECT_EQ(h.runningScene(), next);
    EXPECT_EQ(dispatcher().getListenerCount(), before - 1);
    next->release();
}

TEST_F(Dispatch, KeyboardAndCustomEvents) {
    std::vector<std::string> seen;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) {
        seen.push_back("down" + std::to_string(static_cast<int>(k)));
    };
    keys->onKeyReleased = [&](KeyCode k, Event*) {
        seen.push_back("up" + std::to_string(static_cast<int>(k)));
    };
    dispatcher().addEventListenerWithFixedPriority(keys, -1);
    h.keyTap(KeyCode::KEY_BACK);
    h.step();
    // The 6 is the enum value of KEY_BACK, so renumbering KeyCode changes these strings.
    EXPECT_EQ(seen, (std::vector<std::string>{"down6", "up6"}));

    int refreshed = 0;
    void* data = nullptr;
    dispatcher().addCustomEventListener("refreshColor", [&](EventCustom* e) {
        ++refreshed;
        data = e->getUserData();
    });
    // Adding 100 makes a misrouted event plain: refreshed would read 101 instead of 1.
    dispatcher().addCustomEventListener("other", [&](EventCustom*) { refreshed += 100; });
    int payload = 7;
    // Delivered before the call returns, so no step() is needed and a pointer to a local will do
    // as user data.
    dispatcher().dispatchCustomEvent("refreshColor", &payload);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(data, &payload);
    dispatcher().removeCustomEventListeners("refreshColor");
    dispatcher().dispatchCustomEvent("refreshColor");
    EXPECT_EQ(refreshed, 1);
}

TEST_F(Dispatch, StopPropagationEndsDelivery) {
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [&](KeyCode, Event* e) {
        log.push_back("first");
        e->stopPropagation();
    };
    auto* second = EventListenerKeyboard::create();
    second->onKeyReleased = [&](KeyCode, Event*) { log.push_back("second"); };
    dispatcher().addEventListenerWithFixedPriority(second, 2);
    dispatcher().addEventListenerWithFixedPriority(first, -1);
    h.keyRelease(KeyCode::KEY_W);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(Dispatch, InputIsDeliveredAtTheStartOfTheFrameItWasQueuedFor) {
    Node* n = child(scene, 0, "n");
    uint64_t touchFrame = 0, updateFrame = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        // frame() counts finished frames, so during the fifth it still gives 4, and one is added
        // to name the current frame.
        touchFrame = h.frame() + 1;
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    // Stays 0 until a touch has been seen, then keeps the first frame in which the update saw it.
    // In frames 1 to 4 it is 0, in frame 5 it becomes 4 + 1, and frame 6 leaves it alone. Were
    // updates run before input, it would end as 6.
    n->schedule([&](float) { updateFrame = touchFrame ? (updateFrame ? updateFrame : h.frame() + 1) : 0; }, 0,
                "u");
    h.at(5, [&] { h.touchDown({0, 0}); });
    h.step(6);
    EXPECT_EQ(touchFrame, 5u);
    EXPECT_EQ(updateFrame, 5u); // the same frame's update already sees the touch
}

} // namespace
