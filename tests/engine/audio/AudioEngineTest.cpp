// The audio engine's id, volume, pause and music rules, driven through the recording back end.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AudioEngine;
using engine::RecordingAudioBackend;
using Op = RecordingAudioBackend::Op;

namespace {

// The engine is one shared instance, so each test puts in its own recording back end and ends the
// engine afterwards. The tests then compare what was asked of the engine with the calls that
// reached the back end.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The pointer is taken before ownership moves to the engine. It is borrowed and is good
        // only while the engine keeps this back end, so a test that installs another one must not
        // go on using it.
        rec = backend.get();
        audio->setBackend(std::move(backend));
    }
    void TearDown() override { audio->end(); }

    AudioEngine* audio = AudioEngine::getInstance();
    RecordingAudioBackend* rec = nullptr;
};

TEST_F(AudioEngineTest, PlayPassesFileLoopAndClampedVolume) {
    struct Case {
        // Volumes are held to 0..1, so 3 becomes 1 and -2 becomes 0. NAN needs its own row:
        // comparisons with it are false, so a plain clamp can let it through, and here it must
        // come out as silence.
        float asked, given;
    } cases[] = {{1.f, 1.f}, {0.25f, 0.25f}, {3.f, 1.f}, {-2.f, 0.f}, {NAN, 0.f}};
    for (const Case& c : cases) {
        // Cleared for each case so that the list below holds just the start made by this one.
        rec->clearCalls();
        int id = audio->playEffect("res/sounds/a.wav", true, c.asked);
        EXPECT_GT(id, 0);
        auto starts = rec->callsOf(Op::StartEffect);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].file, "res/sounds/a.wav");
        EXPECT_TRUE(starts[0].loop);
        EXPECT_FLOAT_EQ(starts[0].volume, c.given) << "asked " << c.asked;
    }
    // With the defaults an effect plays once at full volume, unlike music, which loops by default.
    audio->playEffect("res/sounds/b.mp3");
    EXPECT_FALSE(rec->callsOf(Op::StartEffect).back().loop);
    EXPECT_FLOAT_EQ(rec->callsOf(Op::StartEffect).back().volume, 1.f);
}

TEST_F(AudioEngineTest, UnplayableFileGivesMinusOneAndMinusOneIsIgnored) {
    rec->unreadable.insert("broken.wav");
    EXPECT_EQ(audio->playEffect("broken.wav"), AudioEngine::INVALID_AUDIO_ID);
    // Drops whatever the failed attempt recorded, so the empty list below proves that the calls
    // with -1 stopped in the engine and did not reach the back end.
    rec->clearCalls();
    audio->stopEffect(-1);
    audio->setEffectVolume(-1, 0.5f);
    EXPECT_TRUE(rec->calls().empty());
    EXPECT_FALSE(audio->isEffectPlaying(-1));
}

TEST_F(AudioEngineTest, IdsAreUniqueAndAStaleIdNeverTouchesALaterSound) {
    int first = audio->playEffect("once.wav");
    int loop = audio->playEffect("loop.wav", true);
    EXPECT_NE(first, loop);
    // The id is the engine's handle and the voice is the back end's slot. Ids must not repeat,
    // while voices are reused, and the rest of the test depends on that difference.
    int firstVoice = rec->callsOf(Op::StartEffect)[0].voice;

    // The once-sound ends; its voice is reused by the next sound.
    rec->finishVoice(firstVoice);
    int later = audio->playEffect("later.wav");
    // Confirms that the voice really was reused. Without that, the stale id would have nothing to
    // hit and the checks below would prove little.
    EXPECT_EQ(rec->callsOf(Op::StartEffect).back().voice, firstVoice);
    EXPECT_NE(later, first);

    rec->clearCalls();
    audio->stopEffect(first);
    audio->setEffectVolume(first, 0.1f);
    EXPECT_TRUE(rec->calls().empty()) << "the dead id reached the voice of a later sound";
    EXPECT_TRUE(audio->isEffectPlaying(later));
    EXPECT_FALSE(audio->isEffectPlaying(first));

    // Stopping twice stops once; the id stays dead after its voice is reused.
    audio->stopEffect(loop);
    audio->stopEffect(loop);
    EXPECT_EQ(rec->callsOf(Op::StopVoice).size(), 1u);
    int reuse = audio->playEffect("again.wav");
    rec->clearCalls();
    audio->stopEffect(loop);
    EXPECT_TRUE(rec->calls().empty());
    EXPECT_TRUE(audio->isEffectPlaying(reuse));

    // Ids keep counting across back ends.
    audio->setBackend(std::make_unique<RecordingAudioBackend>());
    // The new back end starts its own record, but the id counter belongs to the engine. An id from
    // before the switch therefore cannot match a sound started after it.
    EXPECT_GT(audio->playEffect("x.wav"), reuse);
}

TEST_F(AudioEngineTest, VolumeByIdIsClampedAndReachesItsVoice) {
    int id = audio->playEffect("loop.wav", true, 0.5f);
    audio->setEffectVolume(id, 0.2f);
    // One sound is playing, so the first entry in the voice map is the one under test.
    EXPECT_FLOAT_EQ(rec->voices().begin()->second.volume, 0.2f);
    audio->setEffectVolume(id, 7.f);
    EXPECT_FLOAT_EQ(rec->voices().begin()->second.volume, 1.f);
}

TEST_F(AudioEngineTest, PauseAllAndResumeAllCoverEffectsAndMusicOnce) {
    audio->playEffect("loop.wav", true);
    audio->playBackgroundMusic("music.mp3");
    audio->pauseAll();
    // The repeated call must change nothing, which the single PauseEffects entry below confirms.
    // The pair of resumes is checked the same way through ResumeMusic.
    audio->pauseAll();
    EXPECT_TRUE(rec->voices().begin()->second.paused);
    EXPECT_TRUE(rec->isMusicPaused());
    EXPECT_EQ(rec->callsOf(Op::PauseEffects).size(), 1u);
    audio->resumeAll();
    audio->resumeAll();
    EXPECT_FALSE(rec->voices().begin()->second.paused);
    EXPECT_TRUE(rec->isMusicPlaying());
    EXPECT_EQ(rec->callsOf(Op::ResumeMusic).size(), 1u);

    // Music the game paused itself stays paused across a background trip; stopped music
    // stays stopped.
    audio->pauseBackgroundMusic();
    // The music is already paused when pauseAll runs, so the engine has to remember that it did
    // not pause it, and resumeAll must leave it alone.
    audio->pauseAll();
    audio->resumeAll();
    EXPECT_TRUE(rec->isMusicPaused());
    audio->stopBackgroundMusic();
    audio->pauseAll();
    audio->resumeAll();
    EXPECT_FALSE(rec->isMusicPlaying());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicVolumeIsClampedAndHoldsForLaterTracksAndBackEnds) {
    audio->setMusicVolume(3.f);
    EXPECT_FLOAT_EQ(rec->musicVolume(), 1.f);
    // Set before any track starts, so the value has to be kept in the engine and applied to later
    // music.
    audio->setMusicVolume(0.3f);
    audio->playBackgroundMusic("music.mp3");
    EXPECT_FLOAT_EQ(rec->musicVolume(), 0.3f);
    // A device that opens later (or replaces this one) plays at the same volume.
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* later = next.get();
    audio->setBackend(std::move(next));
    // The engine has let go of the first back end, so rec moves on to the current one.
    rec = later;
    EXPECT_FLOAT_EQ(later->musicVolume(), 0.3f);

    // Pausing the effects alone leaves the music playing.
    audio->playEffect("loop.wav", true);
    audio->playBackgroundMusic("music.mp3");
    audio->pauseAllEffects();
    EXPECT_TRUE(later->voices().begin()->second.paused);
    EXPECT_TRUE(later->isMusicPlaying());
    audio->resumeAllEffects();
    EXPECT_FALSE(later->voices().begin()->second.paused);
    // The engine is shared between tests, so the changed volume is put back to full here.
    audio->setMusicVolume(1);
}

TEST_F(AudioEngineTest, MusicReplacesAndStopKeepsDataLoaded) {
    audio->playBackgroundMusic("menu.mp3");
    // The recorded starts are not cleared in this test, so index 0 is the menu track and index 1
    // the one that replaced it.
    EXPECT_TRUE(rec->callsOf(Op::StartMusic)[0].loop);
    audio->playBackgroundMusic("world1.mp3", false);
    EXPECT_EQ(rec->musicFile(), "world1.mp3");
    EXPECT_FALSE(rec->callsOf(Op::StartMusic)[1].loop);
    EXPECT_EQ(audio->getBackgroundMusicFile(), "world1.mp3");

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Stopping ends playback but keeps the decoded track, so it can start again without a new
    // load.
    EXPECT_TRUE(rec->loadedMusic().count("world1.mp3"));
    // Resume only undoes a pause, never a stop.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(rec->isMusicPlaying());

    audio->playBackgroundMusic("menu.mp3");
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(rec->isMusicPlaying());

    rec->unreadable.insert("missing.mp3");
    // The menu track was playing just before. After a failed start the engine must report no
    // music, not the track that was there.
    audio->playBackgroundMusic("missing.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

} // namespace
