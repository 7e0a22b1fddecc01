// Crossing into the next world restarts the game music so the new world's soundtrack plays.
#include "support/GameTestEnv.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "services/SoundManager.h"

using namespace engine;
using gametest::GameTest;

namespace {

// Plays music through a recording backend and checks what a step to the next level does to it.
// SetUp installs the recorder before it resets the SoundManager, so the new manager's calls land
// there. The level-step tests call playing() first, which starts the theme and empties the
// recorder, then step with goNextLevelIndex and look at the result.
class MusicTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The next line gives the backend away, so this borrowed pointer has to be taken before
        // the move.
        audio = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        SoundManager::resetSharedForTests();
        gm = GameManager::shared();
    }
    void TearDown() override {
        SoundManager::resetSharedForTests();
        AudioEngine::getInstance()->end();
        GameTest::TearDown();
    }
    // Playing level `level` of world `world` with that world's music on.
    void playing(int world, int level) {
        gm->setCurrentWorldIndex(world);
        gm->setCurrentLevelIndex(level);
        SoundManager::shared()->stopMenuTheme();
        SoundManager::shared()->stopGameTheme();
        SoundManager::shared()->playGameTheme();
        // Forgets the calls made by the setup above, so that a test sees just those caused by its
        // own step.
        audio->clearCalls();
    }
    RecordingAudioBackend* audio = nullptr;
    GameManager* gm = nullptr;
};

} // namespace

TEST_F(MusicTest, TheGameStateBuildsTheSoundManagerWhichStartsTheMenuMusic) {
    EXPECT_TRUE(SoundManager::shared()->getMenuThemePlaying());
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("enabledMusic", false));
}

TEST_F(MusicTest, ANewWorldSwitchesToItsSoundtrack) {
    playing(0, 9);
    gm->goNextLevelIndex();
    // Indices start at 0 and the track names at 1: world index 0 steps to 1, whose track is
    // level_2.
    EXPECT_EQ(audio->musicFile(), "res/sounds/new/bkg/korvo_music_level_2.mp3");
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST_F(MusicTest, TheFifthWorldHasNoSoundtrack) {
    playing(3, 9);
    gm->goNextLevelIndex();
    EXPECT_EQ(gm->getCurrentWorldIndex(), 4);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_FALSE(SoundManager::shared()->getGameThemePlaying());
}

TEST_F(MusicTest, StayingInAWorldLeavesTheMusicAlone) {
    // World index 4 at level index 9 has no world after it, so that step must leave the music
    // alone too.
    for (auto [world, level] : {std::pair{1, 4}, std::pair{4, 9}}) {
        playing(world, level);
        gm->goNextLevelIndex();
        EXPECT_TRUE(audio->calls().empty()) << world << "/" << level;
    }
}
