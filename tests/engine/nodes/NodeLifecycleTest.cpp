#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"
#include "support/SpyNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using korvo::test::Harness;
using korvo::test::SpyNode;

namespace {

TEST(NodeLifecycle, EnterAndExitFollowTheRunningScene) {
    std::vector<std::string> journal;
    Harness h;
    Scene* scene = Scene::create();
    SpyNode* parent = SpyNode::create("parent", &journal);
    SpyNode* child = SpyNode::create("child", &journal);
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_EQ(parent->enters, 0); // not on stage yet
    h.run(scene);
    EXPECT_EQ(parent->enters, 1);
    EXPECT_EQ(child->enters, 1);
    EXPECT_EQ(child->enterTransitionsFinished, 1);
    EXPECT_TRUE(child->isRunning());

    // Added to a running parent: enters at once.
    SpyNode* late = SpyNode::create("late", &journal);
    parent->addChild(late);
    EXPECT_EQ(late->enters, 1);

    journal.clear();
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(child->cleanups, 1);
    // Exits run children first; cleanup reaches every descendant, the last child first.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:exitStart", "late:exitStart", "parent:exitStart",
                                                 "child:exit", "late:exit", "parent:exit", "late:cleanup",
                                                 "child:cleanup", "parent:cleanup"}));
    parent->release();
    h.step(); // the pool gives up the creation references
    EXPECT_EQ(journal.back(), "late:destroyed");
}

TEST(NodeLifecycle, CleanupStopsActionsAndSchedulesOfTheSubtree) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(MoveBy::create(1, Vec2(10, 0)));
    child->schedule([](float) {}, 0.1f, "tick");
    parent->retain();
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    parent->release();
}

// The transition and cleanup walks pass by subtrees with nothing to do; a hook overridden, or
// an action or schedule held, far below plain nodes is still reached.
TEST(NodeLifecycle, HooksAndEntriesBelowPlainNodesAreStillReached) {
    std::vector<std::string> journal;
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* parent = Node::create();
    Node* child = Node::create();
    SpyNode* spy = SpyNode::create("spy", &journal);
    child->addChild(spy);
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_EQ(spy->enterTransitionsFinished, 1);
    // Held after joining (the tallies above rise), and before joining (they come along).
    Node* late = Node::create();
    child->addChild(late);
    late->runAction(MoveBy::create(1, Vec2(10, 0)));
    Node* early = Node::create();
    early->schedule([](float) {}, 0.1f, "tick");
    child->addChild(early);
    // One moved to another parent takes its tally along: cleaning the first leaves it alone.
    Node* other = Node::create();
    scene->addChild(other);
    Node* moved = Node::create();
    child->addChild(moved);
    moved->runAction(MoveBy::create(1, Vec2(10, 0)));
    moved->retain();
    moved->removeFromParentAndCleanup(false);
    other->addChild(moved);
    moved->release();

    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(spy->exitTransitionsStarted, 1);
    EXPECT_EQ(spy->cleanups, 1);
    EXPECT_EQ(late->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(early->isScheduled("tick"));
    EXPECT_EQ(moved->getNumberOfRunningActions(), 1u);
    other->removeFromParentAndCleanup(true);
    EXPECT_EQ(moved->getNumberOfRunningActions(), 0u);
    parent->release();
}

TEST(NodeLifecycle, RemovingWithoutCleanupKeepsActionsForLater) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    h.step(10);
    n->retain();
    n->removeFromParentAndCleanup(false);
    h.step(10); // off stage: the move waits
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
    scene->addChild(n);
    n->release();
    h.step(10);
    EXPECT_FLOAT_EQ(n->getPositionX(), 20.f);
}

TEST(NodeLifecycle, ZOrderKeepsArrivalOrderForTies) {
    Harness h;
    Node* root = Node::create();
    std::vector<Node*> made;
    for (int z : {1, 0, 1, -1, 0}) {
        Node* n = Node::create();
        n->setTag(static_cast<int>(made.size()));
        root->addChild(n, z);
        made.push_back(n);
    }
    root->sortAllChildren();
    std::vector<int> tags;
    for (Node* n : root->getChildren())
        tags.push_back(n->getTag());
    EXPECT_EQ(tags, (std::vector<int>{3, 1, 4, 0, 2}));
    EXPECT_EQ(root->getChildByTag(2), made[2]);
}

struct TransformCase {
    std::string name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
};

TEST(NodeTransforms, LocalPointsLandWhereTheGameExpects) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    const std::vector<TransformCase> cases = {
        {"plain", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {1, 2}, {101, 52}},
        {"centred anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {10, 5}, {100, 50}},
        {"scaled", {0, 0}, {0.5f, 0.5f}, {20, 20}, 2, 3, 0, {20, 20}, {20, 30}},
        {"mirrored", {50, 0}, {0.5f, 0}, {20, 0}, -1, 1, 0, {20, 0}, {40, 0}},
        {"90 clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        scene->addChild(n);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        Vec2 back = n->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
    }
}

TEST(NodeTransforms, NestedNodesAndBoundingBox) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* layer = Node::create();
    layer->setPosition(0, -300); // a camera scroll
    Node* sprite = Node::create();
    sprite->setContentSize(Size(40, 20));
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(480, 400);
    sprite->setScale(0.5f);
    layer->addChild(sprite);
    scene->addChild(layer);
    EXPECT_EQ(sprite->convertToWorldSpaceAR(Vec2::ZERO), Vec2(480, 100));
    Rect box = sprite->getBoundingBox();
    EXPECT_EQ(box, Rect(470, 395, 20, 10));
    // An action moves it, and the world position follows.
    sprite->runAction(MoveBy::create(0.5f, Vec2(0, 60)));
    h.step(30);
    EXPECT_EQ(sprite->convertToWorldSpaceAR(Vec2::ZERO), Vec2(480, 160));
}

TEST(NodeColour, CascadingOpacityReachesChildrenThroughActions) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* group = Node::create();
    group->setCascadeOpacityEnabled(true);
    Node* item = Node::create();
    item->setOpacity(128);
    group->addChild(item);
    scene->addChild(group);
    group->runAction(FadeTo::create(0.3f, 0));
    h.step(18);
    EXPECT_EQ(item->getOpacity(), 128);
    EXPECT_EQ(item->getDisplayedOpacity(), 0);
}

// A node whose enter and exit hooks may change its parent's children, as game hooks do (an
// effect removing itself, a pop-up adding a sibling).
class HookNode : public Node {
  public:
    static HookNode* create() { return createWithInit<HookNode>(); }
    void onEnter() override {
        Node::onEnter();
        ++enters;
        if (onEnterHook) onEnterHook(this);
    }
    void onExit() override {
        Node::onExit();
        ++exits;
        if (onExitHook) onExitHook(this);
    }
    std::function<void(HookNode*)> onEnterHook, onExitHook;
    int enters = 0, exits = 0;
};

struct ChildChange {
    std::string name;
    // What the second of four children does to its parent's list from its hook.
    std::function<void(Node* parent, const std::vector<HookNode*>& kids, HookNode* self)> change;
    // How often each of the four, and the fifth (added by the hook, if at all), entered.
    std::vector<int> enters;
};

const std::vector<ChildChange>& childChanges() {
    static const std::vector<ChildChange> cases = {
        {"nothing", [](Node*, const auto&, HookNode*) {}, {1, 1, 1, 1, 0}},
        {"removes a later sibling",
         [](Node* p, const auto& k, HookNode*) { p->removeChild(k[2]); },
         {1, 1, 0, 1, 0}},
        {"removes an earlier sibling",
         [](Node* p, const auto& k, HookNode*) { p->removeChild(k[0]); },
         {1, 1, 1, 1, 0}},
        {"removes itself",
         [](Node*, const auto&, HookNode* self) { self->removeFromParent(); },
         {1, 1, 1, 1, 0}},
        {"removes every child",
         [](Node* p, const auto&, HookNode*) { p->removeAllChildren(); },
         {1, 1, 0, 0, 0}},
        {"adds a child", [](Node* p, const auto& k, HookNode*) { p->addChild(k[4]); }, {1, 1, 1, 1, 1}},
        {"puts the last first",
         [](Node* p, const auto& k, HookNode*) {
             p->reorderChild(k[3], -1);
             p->sortAllChildren();
         },
         {1, 1, 1, 1, 0}},
    };
    return cases;
}

// A parent holding four hook nodes, and a fifth a hook may add; all kept alive by the test.
struct Family {
    Family() : parent(Node::create()) {
        parent->retain();
        for (int i = 0; i < 5; ++i) {
            kids.push_back(HookNode::create());
            kids.back()->retain();
            if (i < 4) parent->addChild(kids.back());
        }
    }
    ~Family() {
        for (HookNode* k : kids)
            k->release();
        parent->release();
    }
    // Makes the second child's hook apply `c` the first time it runs.
    std::function<void(HookNode*)> changeOnce(const ChildChange& c) {
        return [this, &c, once = false](HookNode* self) mutable {
            if (!std::exchange(once, true)) c.change(parent, kids, self);
        };
    }
    Node* parent;
    std::vector<HookNode*> kids;
};

// Entering: each child there when the walk began and still there at its turn enters once;
// one added meanwhile enters once, on being added.
TEST(NodeLifecycle, ChildrenChangedByAHookWhileEnteringEnterOnce) {
    for (const ChildChange& c : childChanges()) {
        SCOPED_TRACE(c.name);
        Harness h;
        Scene* scene = h.run(Scene::create());
        Family f;
        f.kids[1]->onEnterHook = f.changeOnce(c);
        scene->addChild(f.parent);
        for (std::size_t i = 0; i < c.enters.size(); ++i)
            EXPECT_EQ(f.kids[i]->enters, c.enters[i]) << "child " << i;
        for (HookNode* k : f.kids)
            if (k->getParent() == f.parent) EXPECT_TRUE(k->isRunning());
    }
}

// Leaving: every child leaves once, including one removed or added by a sibling's exit
// hook, and none is left running.
TEST(NodeLifecycle, ChildrenChangedByAHookWhileLeavingLeaveOnce) {
    for (const ChildChange& c : childChanges()) {
        SCOPED_TRACE(c.name);
        Harness h;
        Scene* scene = h.run(Scene::create());
        Family f;
        scene->addChild(f.parent);
        f.kids[1]->onExitHook = f.changeOnce(c);
        scene->removeChild(f.parent);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(f.kids[i]->exits, 1) << "child " << i;
            EXPECT_FALSE(f.kids[i]->isRunning()) << "child " << i;
        }
        EXPECT_FALSE(f.kids[4]->isRunning());
    }
}

// What a table keeps of a node, made to count each time it runs or hears "ping".
struct TableCase {
    std::string name;
    std::function<void(Node*, int&)> start;
};

Action* countingAction(int& ran) {
    return RepeatForever::create(
        Sequence::create(DelayTime::create(0.02f), CallFunc::create([&ran] { ++ran; })));
}

void hearPing(Node* n, int& ran) {
    auto* l = EventListenerCustom::create("ping", [&ran](EventCustom*) { ++ran; });
    n->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
}

void ping() {
    EventCustom e("ping");
    Director::getInstance()->getEventDispatcher().dispatchEvent(&e);
}

// A paused node that adds an update, a timer, an action or a listener starts it paused, the
// way one off stage does; resuming starts it.
TEST(NodeLifecycle, WhatAPausedNodeStartsWaitsUntilItResumes) {
    using Case = TableCase;
    const std::vector<Case> cases = {
        {"update", [](Node* n, int& ran) { n->schedule([&ran](float) { ++ran; }, 0, "every frame"); }},
        {"timer", [](Node* n, int& ran) { n->schedule([&ran](float) { ++ran; }, 0, 100, 0, "repeating"); }},
        {"action", [](Node* n, int& ran) { n->runAction(countingAction(ran)); }},
        {"listener", hearPing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Scene* scene = h.run(Scene::create());
        Node* n = Node::create();
        scene->addChild(n);
        n->pause();
        int ran = 0;
        c.start(n, ran);
        h.step(3);
        ping();
        EXPECT_EQ(ran, 0);
        n->resume();
        h.step(3);
        ping();
        EXPECT_GT(ran, 0);
        // Paused again, and off stage and back: entering resumes, as before.
        n->pause();
        const int before = ran;
        h.step(2);
        ping();
        EXPECT_EQ(ran, before);
        n->retain();
        n->removeFromParentAndCleanup(false);
        scene->addChild(n);
        n->release();
        h.step(2);
        ping();
        EXPECT_GT(ran, before);
    }
}

// A node that counts its per-frame updates.
class UpdatingNode : public Node {
  public:
    static UpdatingNode* create(int& ran) {
        UpdatingNode* n = createWithInit<UpdatingNode>();
        n->_ran = &ran;
        return n;
    }
    void update(float) override { ++*_ran; }

  private:
    int* _ran = nullptr;
};

// Every way a node schedules reaches its pause, its resume and its end, whether or not it
// had scheduled anything before.
TEST(NodeLifecycle, WhatANodeSchedulesIsPausedWithItAndGoesWithIt) {
    const std::vector<TableCase> cases = {
        {"per-frame update", [](Node* n, int&) { n->scheduleUpdate(); }},
        {"timer", [](Node* n, int& ran) { n->schedule([&ran](float) { ++ran; }, 0, "t"); }},
        {"repeating timer", [](Node* n, int& ran) { n->schedule([&ran](float) { ++ran; }, 0, 100, 0, "t"); }},
        {"one-shot", [](Node* n, int& ran) { n->scheduleOnce([&ran](float) { ++ran; }, 2.f / 60, "t"); }},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const Scheduler& scheduler = Director::getInstance()->getScheduler();
        Scene* scene = h.run(Scene::create());
        int ran = 0;
        Node* n = UpdatingNode::create(ran);
        scene->addChild(n);
        c.start(n, ran);
        n->pause();
        h.step(5);
        EXPECT_EQ(ran, 0);
        n->resume();
        h.step(5);
        EXPECT_GT(ran, 0);
        const Node* gone = n;
        n->removeFromParent();
        h.step(); // the pool lets the node go
        const int before = ran;
        h.step(5);
        EXPECT_EQ(ran, before);
        EXPECT_FALSE(scheduler.isUpdateScheduled(gone));
        EXPECT_FALSE(scheduler.isScheduled("t", gone));
        EXPECT_FALSE(scheduler.isTargetPaused(gone));
    }
}

// The action manager and the event dispatcher may be handed a node directly, not through the
// node's own calls; the node must still pause, resume and forget what they keep of it.
TEST(NodeLifecycle, WhatTheTablesTookStraightFromTheGameFollowsTheNode) {
    const std::vector<TableCase> cases = {
        {"action given to the manager",
         [](Node* n, int& ran) { n->getActionManager().addAction(countingAction(ran), n, false); }},
        {"pause remembered by the manager",
         [](Node* n, int& ran) {
             n->getActionManager().pauseTarget(n);
             n->resume();
             n->runAction(countingAction(ran));
         }},
        {"pause remembered by the dispatcher",
         [](Node* n, int& ran) {
             n->getEventDispatcher().pauseEventListenersForTarget(n, false, true);
             n->resume();
             hearPing(n, ran);
         }},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ActionManager& actions = Director::getInstance()->getActionManager();
        const std::size_t listeners = Director::getInstance()->getEventDispatcher().getListenerCount();
        Scene* scene = h.run(Scene::create());
        Node* n = Node::create();
        scene->addChild(n);
        int ran = 0;
        c.start(n, ran);
        h.step(3);
        ping();
        EXPECT_GT(ran, 0) << "resumed by the node";
        n->pause();
        const int before = ran;
        h.step(3);
        ping();
        EXPECT_EQ(ran, before) << "paused by the node";
        // Destroyed while paused: nothing of it stays behind for a node made at its address.
        const Node* gone = n;
        n->removeFromParent();
        h.step();
        EXPECT_FALSE(actions.isTargetPaused(gone));
        EXPECT_EQ(actions.getNumberOfRunningActions(), 0u);
        EXPECT_EQ(Director::getInstance()->getEventDispatcher().getListenerCount(), listeners);
    }
}

} // namespace
