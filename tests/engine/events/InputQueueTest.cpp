/*
 * Checks how raw input becomes events: what the queue holds back until a frame starts, the order
 * it delivers in, and how it treats touches that don't pair up. The fixture's listener claims each
 * touch and writes its phase and ID to one log, so a test queues input, steps and reads off the
 * sequence. Events can also be dispatched past the queue, and the last test covers the view's
 * mapping from frame pixels to design coordinates.
 */
#include "engine/events/InputQueue.h"
#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using korvo::test::Harness;

namespace {

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        h.run(Scene::create());
        auto* one = EventListenerTouchOneByOne::create();
        one->onTouchBegan = [this](Touch* t, Event*) {
            note("began", t);
            // Claiming is what brings the later phases here; as the listener doesn't swallow,
            // those that tests add at priorities 1 and 2 still hear the touch.
            return true;
        };
        one->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        one->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        one->onTouchCancelled = [this](Touch* t, Event*) { note("cancelled", t); };
        dispatcher().addEventListenerWithFixedPriority(one, -1);
    }
    EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    InputQueue& queue() { return Director::getInstance()->getInputQueue(); }
    void note(const char* what, Touch* t) { log.push_back(std::string(what) + std::to_string(t->getID())); }
    Harness h;
    std::vector<std::string> log;
};

TEST_F(Input, NothingIsDeliveredBeforeTheNextFrameThenAllInArrivalOrder) {
    h.touchDown({1, 1}, 0);
    h.touchDown({2, 2}, 1);
    h.touchMove({3, 3}, 0);
    h.touchUp({4, 4}, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(queue().empty());
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"began0", "began1", "moved0", "ended1"}));
    EXPECT_EQ(queue().activeTouchCount(), 1u);
}

TEST_F(Input, StrayMovesAndEndsAreIgnoredAndARepeatedBeganCancelsTheFirst) {
    h.touchMove({1, 1}, 3);
    h.touchUp({1, 1}, 3);
    h.step();
    EXPECT_TRUE(log.empty());
    h.touchDown({1, 1}, 0);
    // Same ID while the first is still down: the queue ends the old touch with a cancel before
    // starting the new one, so one touch stays active, not two.
    h.touchDown({2, 2}, 0);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"began0", "cancelled0", "began0"}));
    EXPECT_TRUE(h.logged("began twice"));
    EXPECT_EQ(queue().activeTouchCount(), 1u);
}

TEST_F(Input, CancelEndsATouch) {
    h.touchDown({1, 1});
    h.touchCancel({1, 1});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"began0", "cancelled0"}));
    EXPECT_EQ(queue().activeTouchCount(), 0u);
}

TEST_F(Input, AllAtOnceListenersGetEveryUnswallowedTouchOfAPhase) {
    std::vector<std::size_t> counts;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) { counts.push_back(ts.size()); };
    dispatcher().addEventListenerWithFixedPriority(all, 1);
    h.touchDown({1, 1}, 0);
    h.touchDown({2, 2}, 1);
    h.step();
    // The queue delivers each touch as it came, so each began is its own phase.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1}));
    // Made by hand to put two touches in one event, which the queue doesn't do. Dispatch is
    // immediate, so the event can live on the stack.
    Touch* a = Touch::create(7, {0, 0});
    Touch* b = Touch::create(8, {0, 0});
    EventTouch together(EventTouch::EventCode::BEGAN, {a, b});
    dispatcher().dispatchEvent(&together);
    EXPECT_EQ(counts.back(), 2u);
    EventTouch end(EventTouch::EventCode::ENDED, {a, b});
    dispatcher().dispatchEvent(&end);
}

TEST_F(Input, PlannedInputArrivesOnItsFrame) {
    h.at(3, [this] { h.touchDown({1, 1}); });
    h.at(5, [this] { h.touchUp({1, 1}); });
    std::vector<uint64_t> frames;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        // Within a frame, frame() still counts only those before it: 2 + 1 gives 3 for the touch
        // down.
        frames.push_back(h.frame() + 1);
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { frames.push_back(h.frame() + 1); };
    dispatcher().addEventListenerWithFixedPriority(l, 2);
    h.step(6);
    EXPECT_EQ(frames, (std::vector<uint64_t>{3, 5}));
}

// One row per policy, for a 960 x 640 design: frame is in pixels, visible and origin in design
// units. For NO_BORDER the larger scale wins, max(1920 / 960, 1080 / 640) = 2, so 1080 / 2 = 540
// units of height show and the origin is (640 - 540) / 2 = 50.
struct PolicyCase {
    ResolutionPolicy policy;
    Size frame;
    Size visible;
    Vec2 origin;
    Vec2 centrePixelToDesign;
};

TEST(ViewPolicies, VisibleAreaAndPixelMapping) {
    Harness h;
    const std::vector<PolicyCase> cases = {
        {ResolutionPolicy::EXACT_FIT, {1920, 1080}, {960, 640}, {0, 0}, {480, 320}},
        {ResolutionPolicy::SHOW_ALL, {1920, 1080}, {960, 640}, {0, 0}, {480, 320}},
        {ResolutionPolicy::NO_BORDER, {1920, 1080}, {960, 540}, {0, 50}, {480, 320}},
    };
    View* v = Director::getInstance()->getView();
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        v->setFrameSize(c.frame.width, c.frame.height);
        v->setDesignResolutionSize(960, 640, c.policy);
        EXPECT_EQ(v->getVisibleSize(), c.visible);
        EXPECT_EQ(v->getVisibleOrigin(), c.origin);
        Vec2 centre = v->pixelToDesign({c.frame.width / 2, c.frame.height / 2});
        EXPECT_NEAR(centre.x, c.centrePixelToDesign.x, 1e-3);
        EXPECT_NEAR(centre.y, c.centrePixelToDesign.y, 1e-3);
    }
    // Show-all leaves side bars: the left edge of the picture is not the frame's.
    v->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    // The smaller scale, 1080 / 640 = 1.6875, makes the picture 960 * 1.6875 = 1620 wide and
    // leaves (1920 - 1620) / 2 = 150 on each side.
    EXPECT_EQ(v->getViewportRect(), Rect(150, 0, 1620, 1080));
    // Pixel y runs down and design y up, so the picture's bottom left corner is the design origin.
    EXPECT_EQ(v->pixelToDesign({150, 1080}), Vec2(0, 0));
    // Nonsense sizes are refused, not divided by.
    v->setDesignResolutionSize(0, 640, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(v->getDesignResolutionSize(), Size(960, 640));
    EXPECT_TRUE(h.logged("ignoring design resolution"));
}

} // namespace
