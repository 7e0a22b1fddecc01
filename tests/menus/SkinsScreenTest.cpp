// The skins screen: the grid's rows and scroll limits, dragging and gliding, taps that choose
// (or, on a locked skin, do nothing), the social skins that open the maker's page, and the
// keyboard's way through the plates.
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "menus/MenuTestEnv.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/SkinButtonNode.h"
#include "menus/SkinsLayer.h"
#include "menus/SkinsScrollNode.h"

namespace {

using menustest::MenuTest;

class SkinsScreen : public MenuTest {
  protected:
    SkinsScrollNode* open() {
        GameManager::shared()->setCurrentWorldIndex(0);
        harness->run(SkinsLayer::createScene());
        harness->step();
        SkinsLayer* layer = screen<SkinsLayer>();
        return layer ? layer->getScrollNode() : nullptr;
    }
    SkinButtonNode* plate(SkinsScrollNode* grid, const std::string& name) {
        for (SkinButtonNode* p : grid->getPlates())
            if (p->getName() == name) return p;
        return nullptr;
    }
    // Where a plate is on the screen right now.
    engine::Vec2 onScreen(SkinsScrollNode* grid, SkinButtonNode* p) {
        return p->getPosition() + grid->getItemsNode()->getPosition();
    }
    void tapAt(engine::Vec2 p, uint64_t frames = 30) {
        const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
        play("0 down " + at + "\n1 up " + at + "\n", frames);
    }
    float scrollY(SkinsScrollNode* grid) { return grid->getItemsNode()->getPositionY(); }
};

TEST_F(SkinsScreen, FivePlatesARowInCatalogueOrderWithTheScrollLimitAtTheLastRow) {
    SkinsScrollNode* grid = open();
    ASSERT_NE(grid, nullptr);
    const auto& plates = grid->getPlates();
    ASSERT_EQ(plates.size(), 25u);
    // 540 high: rows at h/2 + 40 = 310, then 170 lower each; columns at 1/6 .. 5/6 of 960.
    EXPECT_EQ(plates[0]->getPosition(), engine::Vec2(160, 310));
    EXPECT_EQ(plates[4]->getPosition(), engine::Vec2(800, 310));
    EXPECT_EQ(plates[5]->getPosition(), engine::Vec2(160, 140));
    EXPECT_EQ(plates[24]->getPosition(), engine::Vec2(800, -370));
    EXPECT_EQ(grid->getMaxHeight(), 470);
    EXPECT_EQ(grid->getSelectionOutline()->getPosition(), plate(grid, "hero1")->getPosition())
        << "the outline marks the worn skin";

    SkinButtonNode* locked = plate(grid, "hero2");
    EXPECT_FALSE(locked->getIsAvailable());
    EXPECT_EQ(locked->getIconNode()->getColor(), SkinButtonNode::kLockedStillTint);
    for (const char* social : {"hero8", "hero9", "hero19"}) {
        EXPECT_TRUE(plate(grid, social)->getIsSocial()) << social;
        EXPECT_NE(plate(grid, social)->getSocialBadge(), nullptr) << social;
    }
    EXPECT_FALSE(locked->getIsSocial());
    EXPECT_EQ(plate(grid, "hero1")->getPlate()->getColor(), engine::Color3B(8, 120, 66))
        << "plates take the world's bottom colour, 30 darker";
}

TEST_F(SkinsScreen, DraggingFollowsTheFingerGlidesAfterReleaseAndStaysInsideTheLimits) {
    SkinsScrollNode* grid = open();
    play("0 down 480 200\n1 move 480 180\n2 move 480 160\n3 up 480 160\n", 3);
    EXPECT_EQ(scrollY(grid), 0) << "the grid never goes below its start";

    play("0 down 480 100\n1 move 480 120\n2 move 480 140\n3 move 480 160\n4 up 480 160\n", 5);
    const float released = scrollY(grid);
    // 60 with the finger, and the first tick of the glide in the frame of the release.
    EXPECT_NEAR(released, 80, 1e-3) << "the grid follows the finger";
    EXPECT_NEAR(grid->getScrollSpeed(), 20 * 0.95f, 1e-3) << "and keeps its speed, 5 % less each tick";
    harness->step(10);
    const float gliding = scrollY(grid);
    EXPECT_GT(gliding, released + 100);
    harness->step(300);
    EXPECT_EQ(grid->getScrollSpeed(), 0) << "the glide stops once slower than 0.1";
    // 20 * (1 + 0.95 + 0.95^2 + ...) = at most 400 units of glide.
    EXPECT_LE(scrollY(grid), released + 400);
    EXPECT_GT(scrollY(grid), released + 350);

    // A hard flick up stops at the last row.
    play("0 down 480 20\n1 move 480 200\n2 move 480 380\n3 up 480 380\n", 200);
    EXPECT_EQ(scrollY(grid), float(grid->getMaxHeight()));

    // A tap after a glide does not set the grid moving again.
    const float before = scrollY(grid);
    tapAt({480, 200}, 40);
    EXPECT_EQ(scrollY(grid), before);
}

TEST_F(SkinsScreen, ADragNeverChoosesATapChoosesALockedSkinIgnoresIt) {
    SkinsScrollNode* grid = open();
    play("0 down 320 300\n1 move 320 315\n2 move 320 300\n3 up 320 300\n", 30);
    EXPECT_EQ(GameManager::shared()->getSkinName(), "hero1") << "a touch that moved over 10 units is a drag";
    EXPECT_NE(screen<SkinsLayer>(), nullptr);

    tapAt(onScreen(grid, plate(grid, "hero2")));
    EXPECT_EQ(GameManager::shared()->getSkinName(), "hero1") << "a locked skin ignores the tap";
    EXPECT_NE(screen<SkinsLayer>(), nullptr);

    tapAt(onScreen(grid, plate(grid, "hero22")));
    EXPECT_EQ(GameManager::shared()->getSkinName(), "hero22");
    EXPECT_NE(screen<NewSelectWorldLayer>(), nullptr) << "choosing a skin returns to the carousel";
}

TEST_F(SkinsScreen, ALockedSocialSkinOpensThePageAndIsWornAndOpenFromThenOn) {
    SkinsScrollNode* grid = open();
    // Bring the third row into view, wait for the glide to end.
    play("0 down 480 100\n1 move 480 105\n2 move 480 110\n3 move 480 115\n4 up 480 115\n", 200);
    SkinButtonNode* facebook = plate(grid, "hero8");
    ASSERT_TRUE(grid->visibleRect().containsPoint(onScreen(grid, facebook)));
    tapAt(onScreen(grid, facebook));
    ASSERT_NE(screen<NewSelectWorldLayer>(), nullptr);
    EXPECT_EQ(GameManager::shared()->getSkinName(), "hero8");
    EXPECT_TRUE(GameManager::shared()->isOpenSkin("hero8"));
    const std::vector<std::string> log = servicesLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "open\thttps://social.korvo.example/facebook");

    grid = open();
    facebook = plate(grid, "hero8");
    EXPECT_TRUE(facebook->getIsAvailable());
    EXPECT_EQ(facebook->getSocialBadge(), nullptr) << "the next visit shows it open, without its badge";
    EXPECT_EQ(facebook->getIconNode()->getColor(), engine::Color3B::WHITE);
}

TEST_F(SkinsScreen, TheKeyboardMovesOverChoosablePlatesAndWears) {
    SkinsScrollNode* grid = open();
    // The focus starts on the worn skin; locked plates beside it are passed over.
    play("0 key Right\n1 key Right\n2 key Return\n", 30);
    EXPECT_EQ(GameManager::shared()->getSkinName(), "hero22");
    EXPECT_NE(screen<NewSelectWorldLayer>(), nullptr);
    (void)grid;

    // Far down the grid the focus scrolls the plate into view.
    grid = open();
    play("0 key Down\n1 key Down\n2 key Down\n", 3);
    // hero1 -> nothing choosable straight below but the social skins further down.
    const engine::Vec2 shown = onScreen(grid, plate(grid, "hero8"));
    EXPECT_TRUE(grid->visibleRect().containsPoint(shown)) << shown.y;
}

} // namespace
