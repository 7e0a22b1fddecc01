// The sound manager: one file per game event, the switches and their storage, the soundtracks.
#include "engine/base/Random.h"

#include "support/ServicesTestEnv.h"

#include <set>

using Op = engine::RecordingAudioBackend::Op;
using servicestest::ServicesTest;

namespace {

// Tests read the recording backend rather than listen: each call on the manager is checked by the
// operations it left in `audio`. Clearing those calls starts a new count, so a size checked later
// covers only what happened since the last clear.
class SoundManagerTest : public ServicesTest {
  protected:
    std::vector<engine::RecordingAudioBackend::Call> music() { return audio->callsOf(Op::StartMusic); }
};

TEST_F(SoundManagerTest, FirstLaunchWritesBothSwitchesAndStartsTheMenuSoundtrack) {
    // The first shared() builds the manager, and that alone starts the menu soundtrack; no play
    // call is made in this test.
    SoundManager* sm = SoundManager::shared();
    EXPECT_TRUE(sm->getEnabledSound());
    EXPECT_TRUE(sm->getEnabledMusic());
    EXPECT_TRUE(std::filesystem::exists(engine::UserDefault::getInstance()->getFilePath()));
    // The second argument is the opposite of the expected value, so a fallback for a missing key
    // could not pass for a stored switch.
    EXPECT_TRUE(storedBool("enabledSounds", false));
    EXPECT_TRUE(storedBool("enabledMusic", false));
    ASSERT_EQ(music().size(), 1u);
    EXPECT_EQ(music()[0].file, "res/sounds/new/korvo_main_soundtrack.mp3");
    EXPECT_TRUE(music()[0].loop);
    EXPECT_TRUE(sm->getMenuThemePlaying());
    EXPECT_EQ(SoundManager::shared(), sm);
}

TEST_F(SoundManagerTest, EveryEffectPlaysItsFileLoopAndVolume) {
    struct Case {
        // A pointer to a member function, which lets one loop run every effect; an effect fits the
        // table only if it takes no argument and returns its id as an int.
        int (SoundManager::*op)();
        const char* file;
        bool loop;
    } cases[] = {
        {&SoundManager::playSoundButton, "res/sounds/miniButton.wav", false},
        {&SoundManager::heroDeath, "res/sounds/new/death.mp3", false},
        {&SoundManager::tramplin, "res/sounds/cartoon019.mp3", false},
        {&SoundManager::teleportIn, "res/sounds/newTeleport.wav", false},
        {&SoundManager::escalator, "res/sounds/new2/transfer_loop.wav", true},
        {&SoundManager::gum, "res/sounds/new/box_landing_slime.mp3", false},
        {&SoundManager::rocket, "res/sounds/new2/rocket_loop.wav", true},
        {&SoundManager::fire, "res/sounds/new/heat.mp3", true},
        {&SoundManager::water, "res/sounds/new/water_loop.mp3", true},
        {&SoundManager::wall, "res/sounds/new2/box_hit.mp3", false},
        {&SoundManager::ground, "res/sounds/new/box_landing.mp3", false},
        {&SoundManager::button, "res/sounds/new/tap.mp3", false},
        {&SoundManager::woosh, "res/sounds/new/woosh.mp3", false},
        {&SoundManager::diamond, "res/sounds/new/crystal_get.mp3", false},
        {&SoundManager::finish, "res/sounds/new/win.mp3", false},
        {&SoundManager::finalDiamond1, "res/sounds/new/final_crystal_1.mp3", false},
        {&SoundManager::finalDiamond2, "res/sounds/new/final_crystal_2.mp3", false},
        {&SoundManager::finalDiamond3, "res/sounds/new/final_crystal_3.mp3", false},
        {&SoundManager::gift, "res/sounds/new/gift.mp3", false},
        {&SoundManager::newWorld, "res/sounds/new2/new_world.mp3", false},
        {&SoundManager::rocketExplosion, "res/sounds/new2/rocket_explosion.mp3", false},
        {&SoundManager::deadElectro, "res/sounds/Sputter.wav", false},
        {&SoundManager::deadWater, "res/sounds/new2/death_water.mp3", false},
    };
    SoundManager* sm = SoundManager::shared();
    std::set<int> ids;
    for (const Case& c : cases) {
        // Without this the list of starts would still hold the earlier effects, and the check for
        // exactly one start would fail from the second case on.
        audio->clearCalls();
        int id = (sm->*c.op)();
        EXPECT_GT(id, 0) << c.file;
        ids.insert(id);
        auto starts = audio->callsOf(Op::StartEffect);
        ASSERT_EQ(starts.size(), 1u) << c.file;
        EXPECT_EQ(starts[0].file, c.file);
        EXPECT_EQ(starts[0].loop, c.loop) << c.file;
        EXPECT_FLOAT_EQ(starts[0].volume, 1.f) << c.file << " (teleportIn asks for 3, which is full volume)";
    }
    // A set drops duplicates, so the sizes agree only if no two effects were given the same id,
    // the loops that were never stopped included.
    EXPECT_EQ(ids.size(), std::size(cases));
    audio->clearCalls();
    // These two have no sound: they answer -1, the same value as a silenced effect, and make no
    // call to the backend at all.
    EXPECT_EQ(sm->jump(), -1);
    EXPECT_EQ(sm->teleportOut(), -1);
    EXPECT_TRUE(audio->calls().empty());
}

TEST_F(SoundManagerTest, RandomVariantsFollowTheRandomSource) {
    SoundManager* sm = SoundManager::shared();
    struct Case {
        int (SoundManager::*op)();
        std::vector<std::string> files;
        bool loop;
    } cases[] = {
        {&SoundManager::electric,
         {"res/sounds/new/electric_a.mp3", "res/sounds/new/electric_b.mp3", "res/sounds/new/electric_c.mp3",
          "res/sounds/new/electric_d.mp3", "res/sounds/new/electric_e.mp3"},
         true},
        {&SoundManager::ice,
         {"res/sounds/new/ice_fall_a.mp3", "res/sounds/new/ice_fall_b.mp3", "res/sounds/new/ice_fall_c.mp3"},
         false},
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            // Seeding twice with the same value replays the same draw: the first one predicts the
            // file, the second is used up by the manager. This holds only while the effect picks
            // its variant with its first random number, taken modulo the number of files. A draw
            // of 7 over the five electric files gives index 2, electric_c. The order of the files
            // in the table therefore matters too.
            engine::seedRandom(seed);
            const std::string& expected = c.files[engine::random() % c.files.size()];
            engine::seedRandom(seed);
            audio->clearCalls();
            (sm->*c.op)();
            // at(0) throws when no effect was started, so the test fails there instead of reading
            // past an empty list.
            auto start = audio->callsOf(Op::StartEffect).at(0);
            EXPECT_EQ(start.file, expected);
            EXPECT_EQ(start.loop, c.loop);
            seen.insert(start.file);
        }
        // The 60 seeds together must have hit all five electric files and all three ice files.
        EXPECT_EQ(seen.size(), c.files.size()) << "every variant is reachable";
    }
}

TEST_F(SoundManagerTest, EffectsOffReturnMinusOneAndStayOffAcrossLaunches) {
    SoundManager* sm = SoundManager::shared();
    // Started while effects are still on, to show that the switch stops new effects only and
    // leaves this voice alone until stopSound is called with its id.
    int loop = sm->water();
    sm->setEnabledSound(false);
    EXPECT_FALSE(storedBool("enabledSounds", true));
    audio->clearCalls();
    EXPECT_EQ(sm->diamond(), -1);
    EXPECT_EQ(sm->electric(), -1);
    EXPECT_TRUE(audio->callsOf(Op::StartEffect).empty());
    EXPECT_EQ(audio->voices().size(), 1u) << "a loop already playing carries on";

    sm->setEnabledSound(true);
    EXPECT_TRUE(audio->callsOf(Op::StartEffect).empty()) << "switching on restarts nothing";
    sm->stopSound(loop);
    EXPECT_TRUE(audio->voices().empty());

    sm->setEnabledSound(false);
    // Imitates a new launch: the manager is dropped and the settings are reloaded before shared()
    // builds another one, so the "off" it reports must come from storage and not from memory.
    SoundManager::resetSharedForTests();
    engine::UserDefault::getInstance()->reload();
    EXPECT_FALSE(SoundManager::shared()->getEnabledSound());
    EXPECT_EQ(SoundManager::shared()->wall(), -1);
}

TEST_F(SoundManagerTest, QuietSilencesOneOffEffectsButLoopsStartForTheirElements) {
    SoundManager* sm = SoundManager::shared();
    sm->setQuiet(true);
    audio->clearCalls();
    // One-off effects are refused with -1, while the loop below gets a real id. The single start
    // counted afterwards is therefore the water.
    EXPECT_EQ(sm->diamond(), -1);
    EXPECT_EQ(sm->heroDeath(), -1);
    const int loop = sm->water();
    EXPECT_NE(loop, -1) << "the water keeps its loop through an unseen stretch";
    EXPECT_EQ(audio->callsOf(Op::StartEffect).size(), 1u);
    sm->setQuiet(false);
    EXPECT_NE(sm->diamond(), -1);
    // Quiet leaves the switch the player sets untouched, so effects come back by themselves once
    // quiet ends.
    EXPECT_TRUE(sm->getEnabledSound()) << "quiet is not the player's switch";
    sm->stopSound(loop);
}

TEST_F(SoundManagerTest, MusicSwitchStopsAndRestartsTheMenuSoundtrack) {
    SoundManager* sm = SoundManager::shared();
    // The menu soundtrack already runs since the manager was built, so asking again must not start
    // it from the beginning.
    sm->playMenuTheme();
    EXPECT_EQ(music().size(), 1u) << "started once";
    sm->setEnabledMusic(false);
    EXPECT_FALSE(storedBool("enabledMusic", true));
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_FALSE(sm->getMenuThemePlaying());
    sm->playMenuTheme();
    // Both kinds of soundtrack are tried with music off; the count staying at 1 shows that neither
    // reached the backend.
    sm->playGameThemeForWorld(0);
    EXPECT_EQ(music().size(), 1u) << "nothing starts with music off";
    // Turning music on starts the menu soundtrack by itself: the count goes from 1 to 2 with no
    // play call in between.
    sm->setEnabledMusic(true);
    EXPECT_EQ(music().size(), 2u);
    EXPECT_TRUE(audio->isMusicPlaying());

    // A launch with music stored off starts silent.
    sm->setEnabledMusic(false);
    SoundManager::resetSharedForTests();
    engine::UserDefault::getInstance()->reload();
    // Cleared before shared() builds the new manager, so the empty list below also covers whatever
    // the construction does.
    audio->clearCalls();
    EXPECT_FALSE(SoundManager::shared()->getEnabledMusic());
    EXPECT_TRUE(music().empty());
}

TEST_F(SoundManagerTest, WorldSoundtracksAndTheirMarks) {
    SoundManager* sm = SoundManager::shared();
    // The menu soundtrack starts with the manager. It is stopped here so that the loop begins in
    // silence and the last stopMenuTheme in this test has nothing left to stop.
    sm->stopMenuTheme();
    const char* files[] = {
        "res/sounds/new/bkg/korvo_music_level_1.mp3", "res/sounds/new/bkg/korvo_music_level_2.mp3",
        "res/sounds/new/bkg/korvo_music_level_3.mp3", "res/sounds/new/bkg/korvo_music_level_4.mp3"};
    for (int world = 0; world < 4; ++world) {
        audio->clearCalls();
        sm->playGameThemeForWorld(world);
        // The second call for the same world must be ignored, as the single recorded start shows;
        // a repeat would restart the track.
        sm->playGameThemeForWorld(world);
        ASSERT_EQ(music().size(), 1u);
        EXPECT_EQ(music()[0].file, files[world]);
        EXPECT_TRUE(music()[0].loop);
        sm->stopGameTheme();
        EXPECT_FALSE(sm->getGameThemePlaying());
        // Stopping ends playback but does not unload the file, so the track is still listed as
        // loaded.
        EXPECT_TRUE(audio->loadedMusic().count(files[world])) << "stopping keeps the data";
    }
    audio->clearCalls();
    // The soundtracks cover worlds 0 to 3, so 4 is the first index past the end. It leaves the
    // playing mark false, which is why the two stops after it make no backend call.
    sm->playGameThemeForWorld(4);
    EXPECT_FALSE(sm->getGameThemePlaying());
    sm->stopGameTheme();
    sm->stopMenuTheme();
    EXPECT_TRUE(audio->calls().empty()) << "world 4 plays nothing and the stops then do nothing";
}

TEST_F(SoundManagerTest, InTheBackgroundEffectsWaitAndTheMusicPlaysOnLower) {
    SoundManager* sm = SoundManager::shared();
    int id = sm->rocket();
    // Entering the background twice must have the same effect as once, and so must the return
    // below. Otherwise a repeated notification could lower the music again or resume the effects
    // twice.
    for (int twice = 0; twice < 2; ++twice)
        sm->enterBackground();
    EXPECT_TRUE(audio->isMusicPlaying()) << "the music goes on";
    EXPECT_FLOAT_EQ(audio->musicVolume(), SoundManager::kBackgroundMusicVolume);
    EXPECT_TRUE(audio->voices().begin()->second.paused);
    // A track that starts meanwhile (another screen) is as low.
    sm->playGameThemeForWorld(1);
    // The volume is asked of the engine here, to show that the lowering belongs to the music as a
    // whole and not to the track that was playing when the background began.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getMusicVolume(),
                    SoundManager::kBackgroundMusicVolume);
    for (int twice = 0; twice < 2; ++twice)
        sm->enterForeground();
    EXPECT_TRUE(audio->isMusicPlaying());
    // Full volume returns although the track was changed in the background.
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1);
    EXPECT_FALSE(audio->voices().begin()->second.paused);
    EXPECT_EQ(audio->callsOf(Op::ResumeEffects).size(), 1u) << "twice is once";
    // The id from before the pause still reaches the same voice after the resume.
    sm->setSoundVolume(id, 0.3f);
    EXPECT_FLOAT_EQ(audio->voices().begin()->second.volume, 0.3f);
    audio->clearCalls();
    // -1 is what an effect returns when it did not play, so callers may hand it back without
    // checking; neither call gets as far as the backend.
    sm->stopSound(-1);
    sm->setSoundVolume(-1, 1);
    EXPECT_TRUE(audio->calls().empty());
}

} // namespace
