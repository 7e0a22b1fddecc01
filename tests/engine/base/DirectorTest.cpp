/*
 * Steps the Director frame by frame and checks when scenes change hands, in which order the parts
 * of a frame run, and that nothing outlives a reset. Scenes and their children write their life
 * events into one shared journal, and the tests compare that list or the positions in it. A
 * transition with no drawing supplies the timing of a fade, during which both scenes are live and
 * input is off. The journal is declared before the harness because scenes still write to it while
 * they are being destroyed. The later tests check sizes against a window and its design
 * resolution.
 */
#include "engine/base/Director.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/base/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "support/Harness.h"
#include "support/SpyNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using korvo::test::Harness;
using korvo::test::SpyNode;

namespace {

// A scene that records its life in a shared journal; it holds one SpyNode child.
class JournalScene : public Scene {
  public:
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        return createWithInit<JournalScene>(name, journal);
    }
    bool init(const std::string& name, std::vector<std::string>* journal) {
        if (!Scene::init()) return false;
        _name = name;
        _journal = journal;
        // Written before the child is added, so the scene's own entry comes ahead of any the child
        // makes.
        _journal->push_back(name + ":built");
        addChild(SpyNode::create(name + ".child", journal));
        return true;
    }
    // A destructor's body runs before the base class lets go of the children, so the scene's entry
    // lands ahead of its child's.
    ~JournalScene() override { _journal->push_back(_name + ":destroyed"); }

  private:
    std::string _name;
    // Borrowed from the test. It must outlive the scene, whose destructor still writes to it.
    std::vector<std::string>* _journal = nullptr;
};

// The base transition's timeline with nothing drawn.
class PlainTransition : public TransitionScene {
  public:
    static PlainTransition* create(float d, Scene* in) { return createWithInit<PlainTransition>(d, in); }
    bool init(float d, Scene* in) { return initWithDuration(d, in); }
};

// Gives the list's size when the entry is missing. EXPECT_NE against size() therefore means that
// the entry is present, and a missing entry ranks later than any that was found.
std::size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<std::size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

TEST(Director, ReplaceSceneTakesEffectAtFrameEndInOrder) {
    std::vector<std::string> journal; // outlives the scenes that write to it
    Harness h;
    h.run(JournalScene::create("A", &journal));
    h.step();
    // Drops the entries from A's own start, so the list below begins with the change to B.
    journal.clear();
    // Asked during a frame (a timer), as the game does from its buttons.
    h.runningScene()->schedule(
        [&](float) {
            Director::getInstance()->replaceScene(JournalScene::create("B", &journal));
            journal.push_back("asked");
        },
        0, 0, 0, "go");
    h.step();
    // B is built at once inside the timer, but the swap waits until the timer has returned. The
    // old scene then exits and is cleaned up before the new one enters, and it is destroyed last,
    // so the code that asked for the change still has its scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"B:built", "asked", "A.child:exitStart", "A.child:exit",
                                                 "A.child:cleanup", "B.child:enter", "B.child:enterDone",
                                                 "A:destroyed", "A.child:destroyed"}));
}

TEST(Director, FadeTransitionHandsOverOnTime) {
    std::vector<std::string> journal; // outlives the scenes that write to it
    Harness h;
    h.run(JournalScene::create("A", &journal));
    // Good only until the fade ends, since A is destroyed then. It is not used after that point.
    Scene* a = h.runningScene();
    journal.clear();
    Scene* b = JournalScene::create("B", &journal);
    auto* fade = PlainTransition::create(0.3f, b);
    // Asked between frames, so the fade is the running scene at once, without a step. The test
    // above asks from inside a frame and has to wait for its end.
    Director::getInstance()->replaceScene(fade);
    EXPECT_EQ(h.runningScene(), fade);
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(a->isRunning()); // both live while the fade runs
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher().isEnabled());
    // 0.3 s is 18 frames, so nine are exactly half, the point by which the incoming scene must be
    // showing.
    h.step(9);
    EXPECT_TRUE(fade->isIncomingShown());
    EXPECT_FLOAT_EQ(fade->getProgress(), 0.5f);
    // Brings the fade to frame 17 of 18, where it must still be in charge.
    h.step(8);
    EXPECT_EQ(h.runningScene(), fade);
    h.step(1); // frame 18: the fade ends and B runs alone
    EXPECT_EQ(h.runningScene(), b);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher().isEnabled());
    // B was built before A went, entered exactly once, and A is gone.
    EXPECT_LT(indexOf(journal, "B:built"), indexOf(journal, "A:destroyed"));
    // B entered when the fade began. Taking over as the running scene must not make it enter a
    // second time.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.child:enter"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.child:enterDone"), 1);
    // B enters before A exits because both stay live through the fade.
    EXPECT_LT(indexOf(journal, "B.child:enter"), indexOf(journal, "A.child:exit"));
    EXPECT_NE(indexOf(journal, "A:destroyed"), journal.size());
}

TEST(Director, TransitionReplacedMidwayEndsBothOfItsScenes) {
    std::vector<std::string> journal; // outlives the scenes that write to it
    Harness h;
    h.run(JournalScene::create("A", &journal));
    Director::getInstance()->replaceScene(PlainTransition::create(0.3f, JournalScene::create("B", &journal)));
    // Three of the fade's 18 frames have run, so it still holds both A and B when C arrives.
    h.step(3);
    Director::getInstance()->replaceScene(JournalScene::create("C", &journal));
    h.step(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C.child:enter"), 1);
    EXPECT_NE(indexOf(journal, "A:destroyed"), journal.size());
    EXPECT_NE(indexOf(journal, "B:destroyed"), journal.size());
    // Both scenes under the fade must exit and be freed, each once, even though the fade did not
    // reach its own end.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.child:exit"), 1);
    // The fade switched input off and would normally switch it on again at its end. Cut short, it
    // must still do so, or C would get no touches.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher().isEnabled());
}

TEST(Director, TransitionReplacedByAnotherTransitionHandsOverOnlyOnce) {
    std::vector<std::string> journal;
    Harness h;
    h.run(JournalScene::create("A", &journal));
    Director::getInstance()->replaceScene(PlainTransition::create(0.3f, JournalScene::create("B", &journal)));
    // The first fade has 12 of its 18 frames left, so its planned end falls within the second
    // fade's run.
    h.step(6);
    Scene* c = JournalScene::create("C", &journal);
    // The scene being replaced is itself a transition, so the second fade starts from one that
    // still has A and B inside.
    Director::getInstance()->replaceScene(PlainTransition::create(0.3f, c));
    h.step(1);
    // The first fade would have ended here; it must not take over from the second.
    h.step(17);
    EXPECT_EQ(h.runningScene(), c);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C.child:enter"), 1);
    // B entered for the first fade but was not handed the stage, so it must not be told that its
    // entry is complete.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.child:enterDone"), 0);
    EXPECT_NE(indexOf(journal, "B:destroyed"), journal.size());
    EXPECT_NE(indexOf(journal, "A:destroyed"), journal.size());
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher().isEnabled());
}

TEST(Director, NoInputReachesEitherSceneDuringAFade) {
    Harness h;
    h.run(Scene::create());
    int touches = 0, keys = 0;
    auto* t = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true, which claims it.
    t->onTouchBegan = [&](Touch*, Event*) { return ++touches, true; };
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    // Listeners with a fixed priority are not tied to a node, so they are not silent merely
    // because their scene is away. Zero counts during the fade must come from the dispatcher being
    // off.
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(t, -1);
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(k, -1);
    int custom = 0;
    Director::getInstance()->getEventDispatcher().addCustomEventListener("refreshColor",
                                                                         [&](EventCustom*) { ++custom; });
    Director::getInstance()->replaceScene(PlainTransition::create(0.3f, Scene::create()));
    h.tap({5, 5});
    h.keyTap(KeyCode::KEY_BACK);
    Director::getInstance()->getEventDispatcher().dispatchCustomEvent("refreshColor");
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(custom, 1); // game state changes still get through
    // 18 frames finish the fade. The next tap must be counted, which shows that the listeners were
    // held back and not removed.
    h.step(18);
    h.tap({5, 5});
    EXPECT_EQ(touches, 1);
}

TEST(Director, NothingStaysAliveAfterScenesAreReplacedOrReset) {
    // Taken before the harness exists, so objects made by the harness count as leftovers too.
    const std::size_t baseline = Ref::liveCount();
    {
        std::vector<std::string> journal;
        Harness h;
        for (int i = 0; i < 3; ++i) {
            Scene* s = JournalScene::create("S" + std::to_string(i), &journal);
            Node* n = Node::create();
            // An endless action, a repeating timer and a listener each tie the node to a different
            // manager. None of them ends by itself, so they must be dropped when the scene goes.
            n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
            n->schedule([](float) {}, 0.1f, "tick");
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch*, Event*) { return true; };
            Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
            s->addChild(n);
            // The first scene goes in directly and the later two through a fade, so both ways of
            // replacing a scene are covered.
            Director::getInstance()->replaceScene(i == 0 ? s : PlainTransition::create(0.3f, s));
            h.tap({1, 1});
            // Thirty steps outlast the 18-frame fade, so the old scene is gone before the next
            // round.
            h.step(30);
        }
        Director::getInstance()->reset();
        // Checked while the harness is still alive, so reset alone has to free everything. The
        // check after the block covers the harness's own end.
        EXPECT_EQ(Ref::liveCount(), baseline);
    }
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST(Director, FrameOrderIsInputThenSchedulerThenSystemsThenPool) {
    Harness h;
    // Stands in the scene's physics slot and notes when it is stepped. The list it writes to is
    // borrowed from the test.
    struct Probe : SceneSystem {
        std::vector<std::string>* out;
        void step(float) override { out->push_back("physics"); }
    };
    std::vector<std::string> order;
    Scene* s = h.run(Scene::create());
    auto probe = std::make_unique<Probe>();
    // Set before the move below, after which the scene owns the probe.
    probe->out = &order;
    s->setPhysicsSystem(std::move(probe));
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode, Event*) { order.push_back("input"); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(CallFunc::create([&] { order.push_back("action"); }));
    n->schedule([&](float) { order.push_back("timer"); }, 0, 0, 0, "t");
    // The hook looks at the pool after the step, so it reports whether the drain had already
    // happened by then.
    Director::getInstance()->setAfterStepHook(
        [&] { order.push_back(AutoreleasePool::current().size() == 0 ? "drained" : "not drained"); });
    h.keyPress(KeyCode::KEY_SPACE);
    // Gives the pool something to hold, so an empty pool in the hook means it was drained and not
    // that it had nothing in it.
    Node::create(); // autoreleased, to be drained
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "action", "timer", "physics", "drained"}));
}

TEST(Director, DesignResolutionExactFitAndSizes) {
    Harness h;
    Director* d = Director::getInstance();
    View* v = d->getView();
    v->setFrameSize(1920, 1080);
    v->setDesignResolutionSize(960, 540, ResolutionPolicy::EXACT_FIT);
    // The size in pixels is the design size times this factor: 960 * 2 = 1920 and 540 * 2 = 1080.
    d->setContentScaleFactor(2);
    EXPECT_EQ(d->getWinSize(), Size(960, 540));
    EXPECT_EQ(d->getVisibleSize(), Size(960, 540));
    EXPECT_EQ(d->getWinSizeInPixels(), Size(1920, 1080));
    // Pixels count down from the top and design units count up from the bottom, so pixel row 0 is
    // y = 540 and row 1080 is y = 0.
    EXPECT_EQ(v->pixelToDesign({0, 0}), Vec2(0, 540)); // top-left pixel, y up
    EXPECT_EQ(v->pixelToDesign({1920, 1080}), Vec2(960, 0));
    // Exact fit stretches unevenly when the aspect differs.
    v->setDesignResolutionSize(960, 640, ResolutionPolicy::EXACT_FIT);
    // Each axis gets its own scale: 1920 / 960 = 2 across and 1080 / 640 = 1.6875 up.
    EXPECT_FLOAT_EQ(v->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 1080.f / 640.f);
    // A new scene covers the design size.
    EXPECT_EQ(Scene::create()->getContentSize(), Size(960, 640));
}

TEST(Director, StartUpReadsTheScreenSizeThenLaysOutInDesignUnits) {
    Director::getInstance()->reset(); // no harness: a view exactly as the host makes it
    // A local that the Director merely points to, so the reset below has to run before this goes
    // out of scope.
    View window;
    window.setFrameSize(2048, 1536);
    Director* d = Director::getInstance();
    d->setView(&window);
    EXPECT_EQ(d->getWinSize(), Size(2048, 1536)); // pixels until a design size is chosen
    const float aspect = d->getWinSize().width / d->getWinSize().height;
    // 2048 / 1536 is 4:3, so a width of 960 gives a height of 720 and the picture is not
    // stretched.
    window.setDesignResolutionSize(960, 960 / aspect, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(d->getWinSize(), Size(960, 720));
    window.setFrameSize(1024, 768); // a resized window keeps the chosen design size
    EXPECT_EQ(d->getWinSize(), Size(960, 720));
    d->reset();
    // After the reset the Director must no longer point at the window, which is destroyed when the
    // test returns.
    EXPECT_NE(d->getView(), &window);
}

TEST(Director, StopStartAndEnd) {
    Harness h;
    Director* d = Director::getInstance();
    d->stopAnimation();
    EXPECT_FALSE(d->isAnimating());
    d->startAnimation();
    EXPECT_TRUE(d->isAnimating());
    // Ending raises a flag that can be read afterwards. The Director stays usable, and reset
    // clears the flag for the next start.
    d->end();
    EXPECT_TRUE(d->isEnding());
    d->reset();
    EXPECT_FALSE(d->isEnding());
    EXPECT_EQ(d->getTotalFrames(), 0u);
}

} // namespace
