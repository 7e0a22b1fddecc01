/*
 * Runs actions on nodes through real frames and checks what they did to the nodes and what is
 * still running. The fixture puts one node on a running scene; a test gives it actions, advances
 * the harness and compares positions, scales, counts or a log of callbacks. Frames run at 60 a
 * second, so durations turn into exact frame counts: 0.1 s is 6 frames. Much of the code deals
 * with changes made while actions are being stepped, such as callbacks that stop, restart, pause
 * or resume them. Counts read from a node cover that node alone, while those from the director's
 * manager cover all nodes.
 */
#include "engine/actions/ActionManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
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

// The scene holds the node, so the tests keep plain pointers to both.
class Actions : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = h.run(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }
    ActionManager& manager() { return Director::getInstance()->getActionManager(); }
    Harness h;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// No frame is stepped in this test, so running and stopping must show in the counts at once.
TEST_F(Actions, TagsStopAndCount) {
    Action* a = MoveBy::create(1, Vec2(1, 0));
    a->setTag(7);
    Action* b = RotateBy::create(1, 10);
    b->setTag(7);
    Action* c = FadeOut::create(1);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7); // the first with the tag
    EXPECT_EQ(node->getActionByTag(7), b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // The clone joins b under tag 7, which gives stopAllActionsByTag two actions to remove and
    // leaves only c.
    node->runAction(a->clone())->setTag(7);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, PausedNodesDoNotAdvanceAndResumeWhereTheyWere) {
    // 60 units in one second is one unit per frame, so each position below equals the number of
    // frames the node was not paused.
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    h.step(15);
    node->pause();
    h.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15.f);
    // An action run on a paused node waits too.
    Node* other = Node::create();
    scene->addChild(other);
    other->pause();
    other->runAction(MoveBy::create(1, Vec2(60, 0)));
    h.step(5);
    EXPECT_EQ(other->getPositionX(), 0.f);
    node->resume();
    other->resume();
    h.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 15.f);
}

// Targets step in the order they first got an action, whatever order they were paused and
// resumed in; one resumed by a callback steps in the same frame only when it comes later.
TEST_F(Actions, TargetsKeepTheirOrderThroughPausesAndResumes) {
    std::string frame;
    std::function<void()> onB;
    auto logger = [&frame, &onB](char name) {
        // Each round calls back once and then waits one frame, so a node adds its letter once per
        // frame and the string shows the stepping order.
        return RepeatForever::create(Sequence::create(CallFunc::create([&frame, &onB, name] {
                                                          frame += name;
                                                          // The exchange empties onB before calling it, so a
                                                          // hook acts in one frame only.
                                                          if (name == 'b' && onB)
                                                              std::exchange(onB, nullptr)();
                                                      }),
                                                      DelayTime::create(1 / 60.f)));
    };
    std::vector<Node*> nodes;
    for (char name : std::string("abcde")) {
        Node* n = Node::create();
        scene->addChild(n);
        // e stays without an action for now; it gets its first one below, while a and d are
        // paused, and must still line up behind d.
        if (name != 'e') n->runAction(logger(name));
        nodes.push_back(n);
    }
    Node *a = nodes[0], *b = nodes[1], *c = nodes[2], *d = nodes[3], *e = nodes[4];
    auto step = [&] {
        frame.clear();
        h.step(1);
        return frame;
    };
    EXPECT_EQ(step(), "abcd");
    b->pause();
    d->pause();
    EXPECT_EQ(step(), "ac");
    // Resumed in the opposite order to the pauses, to show that neither order counts.
    d->resume();
    b->resume();
    EXPECT_EQ(step(), "abcd");

    a->pause();
    d->pause();
    e->runAction(logger('e'));
    EXPECT_EQ(step(), "bce");
    onB = [&] {
        d->resume(); // after b: still this frame
        a->resume(); // before b: from the next frame
    };
    EXPECT_EQ(step(), "bcde");
    EXPECT_EQ(step(), "abcde");

    // Paused and resumed within the frame, before its turn: it steps once.
    onB = [&] {
        // c is paused twice and resumed twice, which must neither hold it back nor make it step
        // twice.
        for (Node* n : {c, c, d})
            n->pause();
        for (Node* n : {c, d, c})
            n->resume();
    };
    EXPECT_EQ(step(), "abcde");
    // A target that lost its actions and gets new ones goes last.
    a->stopAllActions();
    // The capital letter tells the new action from the stopped one.
    a->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&frame] { frame += 'A'; }), DelayTime::create(1 / 60.f))));
    EXPECT_EQ(step(), "bcdeA");
}

TEST_F(Actions, ActionsOnNodesOffStageDoNotAdvance) {
    Node* loose = Node::create();
    // Without a parent nothing else keeps the node alive over the coming frames. The release comes
    // only after the scene has taken it as a child.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    h.step(10);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    scene->addChild(loose);
    loose->release();
    // The full 0.5 s is still to run, since the 10 frames off stage did not count.
    h.step(30);
    EXPECT_EQ(loose->getPositionX(), 30.f);
}

TEST_F(Actions, CallbacksMayStopEverythingMidSequence) {
    int after = 0;
    // The callback stops the very sequence that is calling it, so the step after it must not run,
    // and the endless rotation ends too.
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([this] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    h.step(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ASequenceRestartedFromItsOwnCallbackStartsCleanly) {
    int restarts = 0;
    // The callback captures seq by reference because the pointer gets its value only after the
    // lambda has been built.
    Sequence* seq = nullptr;
    seq = Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), CallFunc::create([&] {
                               // The callback runs three times, but only the first two restart the
                               // sequence; the third lets it go on to the second move.
                               if (++restarts < 3) {
                                   // The action has to be stopped first, because one that is still
                                   // running cannot be run again.
                                   node->stopAction(seq);
                                   node->runAction(seq);
                               }
                           }),
                           MoveBy::create(0.1f, Vec2(0, 1)));
    node->runAction(seq);
    // Three first moves and one second move take 4 * 6 = 24 frames, well within 60.
    h.step(60);
    // Each restart replays the first move in full; the second move runs once, at the end.
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(node->getPosition(), Vec2(3, 1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RemoveSelfTakesTheNodeOutAndItsActionsWithIt) {
    std::vector<std::string> journal;
    SpyNode* spy = SpyNode::create("spy", &journal);
    scene->addChild(spy);
    spy->runAction(Sequence::create(FadeOut::create(0.3f), RemoveSelf::create()));
    spy->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    // The fade takes 18 frames, so the node is still there after 17 and goes on the next one. From
    // then on spy must not be used.
    h.step(17);
    EXPECT_EQ(spy->getParent(), scene);
    h.step(1);
    EXPECT_EQ(scene->getChildrenCount(), 1u); // only `node` is left
    EXPECT_EQ(journal.back(), "spy:destroyed");
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ShowHideAndNestedComposites) {
    int calls = 0;
    // Steps without duration take no frame of their own: Hide and all three repeated calls happen
    // in the first frame, and Show in the sixth, when the 0.1 s move ends.
    node->runAction(Sequence::create(Hide::create(),
                                     Spawn::create(MoveBy::create(0.1f, Vec2(6, 0)),
                                                   Repeat::create(CallFunc::create([&] { ++calls; }), 3)),
                                     Show::create()));
    h.step(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(calls, 3);
    h.step(5);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPositionX(), 6.f);
}

TEST_F(Actions, CloneIsAFreshCopy) {
    Sequence* seq = Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), ScaleBy::create(0.1f, 2));
    node->runAction(seq);
    h.step(3);
    Node* other = Node::create();
    scene->addChild(other);
    // The original is three frames in when it is cloned. The clone must start from the beginning
    // and need all 12 frames of the two steps.
    other->runAction(seq->clone());
    h.step(12);
    EXPECT_EQ(other->getPositionX(), 1.f);
    EXPECT_EQ(other->getScale(), 2.f);
    EXPECT_EQ(node->getScale(), 2.f);
}

TEST_F(Actions, OneActionCannotRunTwice) {
    Action* move = MoveBy::create(1, Vec2(1, 0));
    node->runAction(move);
    Node* other = Node::create();
    scene->addChild(other);
    // The action still belongs to the first node, so this run is refused with a log message that
    // points to clone().
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(h.logged("clone()"));
}

// Each move must add its own share to the current position. If each wrote a position worked out
// from its start, one would wipe out the other.
TEST_F(Actions, MovesStackWithOtherChanges) {
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    h.step(30);
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));
}

TEST_F(Actions, RotateToTakesTheShortWay) {
    node->setRotation(350);
    // From 350 to 10 is 20 degrees upwards or 340 downwards. The short way ends at 370, which is
    // not wrapped back to 10.
    node->runAction(RotateTo::create(0.1f, 10));
    h.step(3);
    EXPECT_NEAR(node->getRotation(), 360.f, 1e-3); // halfway, going up through 360
    h.step(3);
    EXPECT_NEAR(node->getRotation(), 370.f, 1e-3);
    node->setRotation(0);
    node->runAction(RotateTo::create(0.1f, 90));
    h.step(6);
    EXPECT_EQ(node->getRotation(), 90.f);
}

} // namespace
