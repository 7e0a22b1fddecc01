// The player's choices of how to play: the level grid's practice switch and attempt tabs, and
// the carousel's game-speed button, each kept in the settings or the save.
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "game/GameManager.h"
#include "game/PlayOptions.h"
#include "menus/AttemptsTab.h"
#include "menus/GameSpeedButton.h"
#include "menus/MenuTestEnv.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/PracticeToggle.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/PracticeHud.h"
#include "play/PracticeRun.h"
#include "screens/CustomMenuItemImage.h"

namespace {

using menustest::MenuTest;

// Searches depth first, starting with the node itself, and returns the first match. A null node
// gives null, so the result of screen can be passed in unchecked.
template <class T> T* findIn(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (engine::Node* child : node->getChildren())
        if (T* t = findIn<T>(child)) return t;
    return nullptr;
}

class PlayChoices : public MenuTest {
  protected:
    // The practice run is reached through static calls and would outlive the test, so it is ended
    // here, before the base class takes down the scenes and managers. Tests that never started one
    // pass through here too.
    void TearDown() override {
        PracticeRun::end();
        MenuTest::TearDown();
    }
    NewSelectLevelLayer* openGrid() {
        GameManager::shared()->setCurrentWorldIndex(0);
        harness->run(NewSelectLevelLayer::createScene());
        harness->step();
        return screen<NewSelectLevelLayer>();
    }
};

TEST_F(PlayChoices, ThePracticeSwitchIsRememberedAndThePlatesThenStartPractice) {
    // The order matters. Practice is off in a fresh save, and the second pass starts from the
    // setting the first one left, so the switch shows !on each time. The practice pass also has to
    // come first for its attempt count to be 0; the real one then makes it 1.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        NewSelectLevelLayer* grid = openGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->getPracticeToggle(), nullptr);
        EXPECT_EQ(grid->getPracticeToggle()->isOn(), !on);
        grid->getPracticeToggle()->activate();
        EXPECT_EQ(grid->getPracticeToggle()->isOn(), on);
        reloadSettings(); // as the next launch reads it
        EXPECT_EQ(playoptions::practice(), on);

        grid->clickLevel(grid->getPlate(1));
        ASSERT_TRUE(stepUntilScreen<NewPlayInterfaceLayer>());
        EXPECT_EQ(PracticeRun::current() != nullptr, on);
        EXPECT_EQ(screen<NewPlayInterfaceLayer>()->getPracticeHud() != nullptr, on);
        // Only a level played for real counts an attempt.
        EXPECT_EQ(GameManager::shared()->getAttemptsForLevel("W01 L01"), on ? 0 : 1);
    }
}

TEST_F(PlayChoices, APlateTriedBeforeShowsItsAttempts) {
    GameManager* gm = GameManager::shared();
    // Both attempts are counted before the grid opens, so its plates are built with them.
    gm->addAttemptForLevel("W01 L01");
    gm->addAttemptForLevel("W01 L01");
    NewSelectLevelLayer* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    AttemptsTab* tab = findIn<AttemptsTab>(grid->getPlate(1));
    ASSERT_NE(tab, nullptr);
    auto* text = findIn<engine::Label>(tab);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Attempts: 2");
    EXPECT_EQ(findIn<AttemptsTab>(grid->getPlate(2)), nullptr) << "a level never tried has no tab";
}

TEST_F(PlayChoices, TheSpeedButtonOnTheSettingsRowCyclesTheSpeedsAndKeepsTheChoice) {
    harness->run(NewSelectWorldLayer::createScene(false));
    harness->step();
    GameSpeedButton* speed = findIn<GameSpeedButton>(screen<NewSelectWorldLayer>());
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getLabel()->getString(), "100%");
    // Each press moves to the next slower speed, and after 50 the cycle returns to 100. The
    // director takes the speed as a fraction, so 85 % must arrive there as 0.85.
    for (int expected : {85, 70, 50, 100}) {
        speed->activate();
        EXPECT_EQ(speed->getLabel()->getString(), std::to_string(expected) + "%");
        EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getGameSpeed(), expected / 100.0);
    }
    // One more press leaves the speed at 85. Reloading at the default of 100 would pass even if
    // nothing had been saved.
    speed->activate();
    reloadSettings();
    EXPECT_EQ(playoptions::speedPercent(), 85);
}

} // namespace
