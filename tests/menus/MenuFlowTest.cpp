// A player's visits through the real screens, driven by tapes as the host replays them:
// splash, carousel, level grid, a level and back, by touch, by keyboard and by gamepad.
#include "app/LogoLayer.h"
#include "game/GameManager.h"
#include "menus/MenuTestEnv.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/CustomMenuItemImage.h"

namespace {

using engine::Director;
using menustest::MenuTest;

class MenuFlow : public MenuTest {
  protected:
    // From the splash to the carousel, which opens on the last world the player reached.
    NewSelectWorldLayer* startAtTheCarousel() {
        harness->run(LogoLayer::createScene());
        EXPECT_TRUE(stepUntilScreen<NewSelectWorldLayer>(2 * 60 + 30)) << "the splash leads to the carousel";
        return screen<NewSelectWorldLayer>();
    }
    bool paused() const {
        auto* play = GameManager::shared()->getNewPlayInterfaceLayer();
        return play && play->getPauseLayer() != nullptr;
    }

    // One visit: the steps a player takes with one kind of input. Each step is a tape and the
    // screen it must lead to.
    struct Steps {
        const char* worldOne; // from the carousel's opening world to the first world
        const char* open;     // Play on the carousel
        const char* level;    // the first level on the grid
        const char* pause;
        const char* toGrid; // from the pause pop-up to the level grid
        const char* back;   // the back key
    };
    void visit(const Steps& s) {
        NewSelectWorldLayer* worlds = startAtTheCarousel();
        ASSERT_NE(worlds, nullptr);
        ASSERT_EQ(worlds->getSelectedWorld(), 3) << "with the default save every world is open";
        play(s.worldOne, 60);
        ASSERT_EQ(worlds->getSelectedWorld(), 0);
        play(s.open, 30);
        ASSERT_NE(screen<NewSelectLevelLayer>(), nullptr);
        EXPECT_EQ(GameManager::shared()->getCurrentWorldIndex(), 0);
        play(s.level, 30);
        ASSERT_NE(screen<NewPlayInterfaceLayer>(), nullptr) << "the first level is being played";
        EXPECT_EQ(GameManager::shared()->getCurrentLevelIndex(), 0);
        EXPECT_TRUE(audio->isMusicPlaying());
        play(s.pause, 30);
        ASSERT_TRUE(paused());
        play(s.toGrid, 90);
        ASSERT_NE(screen<NewSelectLevelLayer>(), nullptr) << "the pause pop-up leads back to the grid";
        play(s.back, 30);
        ASSERT_NE(screen<NewSelectWorldLayer>(), nullptr) << "the back key leaves the grid for the carousel";
        EXPECT_FALSE(Director::getInstance()->isEnding());
        play(s.back, 5);
        EXPECT_TRUE(Director::getInstance()->isEnding()) << "the back key on the carousel ends the game";
    }
};

TEST_F(MenuFlow, ByTouch) {
    visit({"0 down 50 260\n1 up 50 260\n20 down 50 260\n21 up 50 260\n40 down 500 300\n45 move 560 300\n46 "
           "up 560 300\n",
           "0 down 480 80\n2 up 480 80\n", "0 down 140 297\n2 up 140 297\n", "0 key Escape\n",
           // The pause screen's buttons slide in; the level grid's is the middle one.
           "25 down 480 70\n27 up 480 70\n", "0 key Escape\n"});
}

TEST_F(MenuFlow, ByKeyboardOnly) {
    visit({"0 key Left\n20 key Left\n40 key Left\n", "0 key Return\n", "0 key Return\n", "0 key Escape\n",
           // The first arrow shows where the focus is (play, top left); down reaches the row.
           "25 key Down\n26 key Down\n27 key Right\n28 key Return\n", "0 key Backspace\n"});
}

TEST_F(MenuFlow, ByGamepadOnly) {
    visit({"0 key PadLeft\n20 key PadLeft\n40 key PadLeft\n", "0 key PadA\n", "0 key PadA\n", "0 key PadB\n",
           "25 key PadDown\n26 key PadDown\n27 key PadRight\n28 key PadA\n", "0 key PadB\n"});
}

TEST_F(MenuFlow, TheLevelCompletePopupLeadsToTheGridWithTheProgressShown) {
    GameManager* gm = GameManager::shared();
    gm->setCurrentWorldIndex(0);
    gm->setCurrentLevelIndex(0);
    harness->run(NewPlayInterfaceLayer::createScene());
    harness->step();
    gm->getNewPlayInterfaceLayer()->incStars();
    gm->getNewPlayInterfaceLayer()->incStars();
    gm->getNewPlayInterfaceLayer()->showLevelComplete();
    // The buttons come once the gift track has counted the two new diamonds.
    play("200 down 330 70\n202 up 330 70\n", 240);
    auto* grid = screen<NewSelectLevelLayer>();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->getPlate(2)->isEnabled()) << "the next level is open";
}

} // namespace
