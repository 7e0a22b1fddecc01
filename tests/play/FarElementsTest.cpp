// Elements more than a screen away from the view do no per-frame work; they start again
// before they come into sight, and kinds whose behaviour counts frames never stop.
#include "support/PlayTestEnv.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "play/BlockNode.h"

#include <cmath>
#include <functional>
#include <typeinfo>

using namespace engine;
using playtest::Rec;

namespace {

class FarElements : public playtest::PlayTest {
  protected:
    // The element of `kind` (its class name) nearest to height `y`.
    Node* elementAt(float y, const char* kind) {
        Node* best = nullptr;
        for (Node* c : playLayer()->getBlock()->getChildren()) {
            auto* e = dynamic_cast<BaseElementNode*>(c);
            if (!e || std::string(typeid(*e).name()).find(kind) == std::string::npos) continue;
            if (!best || std::abs(e->getPositionY() - y) < std::abs(best->getPositionY() - y)) best = e;
        }
        return best;
    }
    static bool updating(Node* n) { return Director::getInstance()->getScheduler().isUpdateScheduled(n); }
    // Whether the actions of the pictures inside `element` run (it has at least one that acts).
    static bool picturesRunning(Node* element) {
        bool any = false, running = true;
        std::function<void(Node*)> visit = [&](Node* n) {
            for (Node* c : n->getChildren()) {
                ActionManager& actions = Director::getInstance()->getActionManager();
                if (actions.getNumberOfRunningActionsInTarget(c) > 0) {
                    any = true;
                    running = running && !actions.isTargetPaused(c);
                }
                visit(c);
            }
        };
        visit(element);
        return any && running;
    }
};

TEST_F(FarElements, SleepFarFromTheViewAndWakeWithinAScreenOfIt) {
    writeLevel({{"rect", 0, 0, 960, 40},
                {"hero", 200, 60, 220, 60},
                {"rect", 300, 200, 400, 240},
                {"rect", 300, 6000, 400, 6040},
                {"firePlatform", 500, 6000, 700, 6040},
                {"triangle", 600, 40, 640, 80},
                {"triangle", 600, 6040, 640, 6080}});
    start();
    h.step(2);
    Node* near = elementAt(200, "RectElement");
    Node* far = elementAt(6000, "RectElement");
    Node* timed = elementAt(6000, "FirePlatform");
    ASSERT_TRUE(near && far && timed);
    EXPECT_TRUE(updating(near));
    EXPECT_FALSE(updating(far));
    EXPECT_TRUE(updating(timed)) << "counts frames wherever it is";
    Node* nearSpike = elementAt(40, "Triangle");
    Node* farSpike = elementAt(6040, "Triangle");
    ASSERT_TRUE(nearSpike && farSpike);
    EXPECT_TRUE(picturesRunning(nearSpike));
    EXPECT_FALSE(picturesRunning(farSpike)) << "its blinking waits too";

    // The hero is carried up to just below the far rect; the camera follows and the rect
    // runs again while it is still off the screen.
    hero()->getPhysicsBody()->setDynamic(false);
    hero()->setPosition(Vec2(200, 5000));
    ASSERT_TRUE(h.stepUntil([&] { return updating(far); }, 240));
    const float viewTop = (-playLayer()->getPositionY() + Director::getInstance()->getWinSize().height) /
                          playLayer()->getScale();
    EXPECT_LT(viewTop, 6000) << "woken before it is in sight";
    EXPECT_FALSE(updating(near)) << "and the floor far below sleeps";
    EXPECT_TRUE(picturesRunning(farSpike));
    EXPECT_FALSE(picturesRunning(nearSpike));

    // Leaving the pause screen starts every picture again, but not those far from the view.
    playLayer()->pauseGame();
    playLayer()->resumeGame();
    EXPECT_TRUE(picturesRunning(farSpike));
    EXPECT_FALSE(picturesRunning(nearSpike));
}

} // namespace
