// Elements more than a screen away from the view do no per-frame work; they start again
// before they come into sight, and kinds whose behaviour counts frames never stop.
#include "support/PlayTestEnv.h"

#include "engine/base/Scheduler.h"
#include "play/BlockNode.h"

#include <cmath>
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
};

TEST_F(FarElements, SleepFarFromTheViewAndWakeWithinAScreenOfIt) {
    writeLevel({{"rect", 0, 0, 960, 40},
                {"hero", 200, 60, 220, 60},
                {"rect", 300, 200, 400, 240},
                {"rect", 300, 6000, 400, 6040},
                {"firePlatform", 500, 6000, 700, 6040}});
    start();
    h.step(2);
    Node* near = elementAt(200, "RectElement");
    Node* far = elementAt(6000, "RectElement");
    Node* timed = elementAt(6000, "FirePlatform");
    ASSERT_TRUE(near && far && timed);
    EXPECT_TRUE(updating(near));
    EXPECT_FALSE(updating(far));
    EXPECT_TRUE(updating(timed)) << "counts frames wherever it is";

    // The hero is carried up to just below the far rect; the camera follows and the rect
    // runs again while it is still off the screen.
    hero()->getPhysicsBody()->setDynamic(false);
    hero()->setPosition(Vec2(200, 5000));
    ASSERT_TRUE(h.stepUntil([&] { return updating(far); }, 240));
    const float viewTop = (-playLayer()->getPositionY() + Director::getInstance()->getWinSize().height) /
                          playLayer()->getScale();
    EXPECT_LT(viewTop, 6000) << "woken before it is in sight";
    EXPECT_FALSE(updating(near)) << "and the floor far below sleeps";
}

} // namespace
