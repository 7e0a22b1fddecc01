// How the player chose to play, as the settings keep it: a stored speed the game does not
// offer never slows or freezes it, and what the command line sets for one run is not stored.
#include "game/PlayOptions.h"
#include "engine/base/Director.h"
#include "engine/storage/UserDefault.h"
#include "support/Sandbox.h"

namespace {

// Sets speed and practice through the playoptions functions, reads the settings again, and checks
// that a forced value wins while it is set and leaves the stored one as it was.
class PlayOptions : public korvo::test::Sandbox {
  protected:
    // Forced values and the director's speed outlast a test, so they are undone before the sandbox
    // is; std::nullopt lifts a forced value.
    void TearDown() override {
        playoptions::forcePractice(std::nullopt);
        playoptions::forceSpeed(std::nullopt);
        engine::Director::getInstance()->setGameSpeed(1);
        Sandbox::TearDown();
    }
};

TEST_F(PlayOptions, AStoredSpeedReadsAsItselfOnlyWhenTheGameOffersIt) {
    // A speed that is not offered reads as 100, not as its nearest neighbour: 60 gives neither 50
    // nor 70.
    const std::pair<int, int> cases[] = {{100, 100}, {85, 85}, {70, 70},   {50, 50},
                                         {60, 100},  {0, 100}, {-50, 100}, {5000, 100}};
    for (const auto& [stored, read] : cases) {
        engine::UserDefault::getInstance()->setIntegerForKey("gameSpeed", stored);
        EXPECT_EQ(playoptions::speedPercent(), read) << stored;
    }
}

TEST_F(PlayOptions, SpeedsAreStoredAndAppliedAndTheCommandLinesOnlyApplied) {
    playoptions::setSpeedPercent(70);
    reloadSettings();
    EXPECT_EQ(playoptions::speedPercent(), 70);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getGameSpeed(), 0.7);
    playoptions::setSpeedPercent(60); // not offered: refused
    EXPECT_EQ(playoptions::speedPercent(), 70);

    playoptions::forceSpeed(50);
    EXPECT_EQ(playoptions::speedPercent(), 50);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getGameSpeed(), 0.5);
    // Reloaded while 50 is forced: had forceSpeed stored its value, 50 and not 70 would be read
    // once the force is lifted.
    reloadSettings();
    playoptions::forceSpeed(std::nullopt);
    EXPECT_EQ(playoptions::speedPercent(), 70) << "--speed is for one run";

    EXPECT_EQ(playoptions::nextSpeed(100), 85);
    EXPECT_EQ(playoptions::nextSpeed(50), 100);
    EXPECT_EQ(playoptions::speedKeySuffix(100), "");
    EXPECT_EQ(playoptions::speedKeySuffix(85), "@85");
}

TEST_F(PlayOptions, PracticeIsRememberedAndTheCommandLineOverridesItForOneRun) {
    EXPECT_FALSE(playoptions::practice());
    playoptions::setRememberedPractice(true);
    reloadSettings();
    EXPECT_TRUE(playoptions::practice());
    // A forced false differs from no forced value, so it beats the remembered true without
    // changing it.
    playoptions::forcePractice(false);
    EXPECT_FALSE(playoptions::practice());
    EXPECT_TRUE(playoptions::rememberedPractice());
}

} // namespace
