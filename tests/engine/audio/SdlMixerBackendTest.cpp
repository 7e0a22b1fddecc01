// The SDL_mixer back end on SDL's dummy audio driver: real decoding and channels, no device.
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using engine::AudioEngine;

namespace {

// A mono 16-bit PCM WAV of `frames` silent samples at 22050 Hz.
void writeWav(const std::string& path, uint32_t frames) {
    // The numbers are written as they lie in memory, so the header relies on a little-endian
    // machine, which is the order WAV uses.
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // One channel of 16-bit samples takes 2 bytes a frame. The five-second tone has 110250 frames
    // and so 220500 bytes.
    uint32_t dataBytes = frames * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, and the samples follow.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 frames of 2 bytes each. The next two fields are the bytes per frame
    // and the bits per sample.
    u32(22050 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::string zeros(dataBytes, '\0');
    out.write(zeros.data(), zeros.size());
}

// Each test gets its own resource tree with one good sound and one broken file, and an engine
// playing through a real SDL_mixer back end. The tests use the same relative paths as a game
// would, resolved against the temporary root.
class SdlMixerBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("korvo-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "res/sounds");
        // Five seconds is long enough for a sound that does not loop to be still playing when a
        // test asks about it.
        writeWav((dir / "res/sounds/tone.wav").string(), 22050 * 5);
        std::filesystem::create_directories(dir / "res/sounds/bad");
        std::ofstream(dir / "res/sounds/bad/garbage.wav") << "not a sound at all";
        // FileUtils is shared by the whole test program, so the old root is saved before it is
        // replaced and put back in TearDown.
        oldRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(dir.string());
        auto backend = std::make_unique<engine::SdlMixerBackend>();
        // Skipping here leaves out the test body, but GoogleTest still calls TearDown, so the root
        // is restored and the folder removed in that case too.
        if (!backend->open()) GTEST_SKIP() << "no SDL audio driver here";
        AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    void TearDown() override {
        // The engine ends first, so the back end is finished with the sound files before their
        // folder is deleted.
        AudioEngine::getInstance()->end();
        engine::FileUtils::getInstance()->setResourceRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string oldRoot;
};

TEST_F(SdlMixerBackendTest, PlaysStopsAndReportsWithoutASoundCard) {
    AudioEngine* audio = AudioEngine::getInstance();
    int a = audio->playEffect("res/sounds/tone.wav", true, 0.5f);
    int b = audio->playEffect("res/sounds/tone.wav", false, 2.f);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    audio->setEffectVolume(a, 0.1f);
    audio->pauseAll();
    EXPECT_TRUE(audio->isEffectPlaying(a)) << "a paused sound still holds its channel";
    audio->resumeAll();
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    // Both sounds come from the same file, so this shows that stopping one id does not stop the
    // other.
    EXPECT_TRUE(audio->isEffectPlaying(b));
    EXPECT_TRUE(audio->preloadEffect("res/sounds/tone.wav"));
}

TEST_F(SdlMixerBackendTest, MissingAndBrokenFilesGiveMinusOne) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio->playEffect("res/sounds/none.wav"), -1);
    EXPECT_EQ(audio->playEffect("res/sounds/bad/garbage.wav"), -1);
    EXPECT_EQ(audio->playEffect("res/sounds/bad/garbage.wav"), -1) << "the failure is remembered";
    // Starting music returns no id, so the failure can be seen only by asking whether music plays.
    audio->playBackgroundMusic("res/sounds/none.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlMixerBackendTest, ManyLoopsAtOnceAllGetChannels) {
    AudioEngine* audio = AudioEngine::getInstance();
    // SDL_mixer opens with 8 channels by default, and loops do not end by themselves to free one.
    // Forty at once work only if more channels are made available.
    for (int i = 0; i < 40; ++i)
        EXPECT_GT(audio->playEffect("res/sounds/tone.wav", true), 0) << i;
}

TEST_F(SdlMixerBackendTest, MusicStartsFromAWav) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("res/sounds/tone.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    // The second start checks that a stopped track can be played again.
    audio->playBackgroundMusic("res/sounds/tone.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlMixerBackendTest, DeviceOpenedInTheBackgroundTakesOverWhatShouldBePlaying) {
    // Whether the worker finishes before or after these requests, the loop and the music
    // end up on the real device, a loop stopped meanwhile stays stopped, and the ids hold.
    AudioEngine* audio = AudioEngine::getInstance();
    // Drops the back end that SetUp installed, so the device really has to be opened again by the
    // worker.
    audio->end();
    audio->openDeviceInBackground();
    const int kept = audio->playEffect("res/sounds/tone.wav", true, 0.5f);
    const int stopped = audio->playEffect("res/sounds/tone.wav", true);
    audio->stopEffect(stopped);
    audio->playBackgroundMusic("res/sounds/tone.wav");
    audio->pauseBackgroundMusic();
    // Waits at most 400 * 5 ms = 2 s, so a worker that hangs fails the assertion below instead of
    // blocking the run.
    for (int i = 0; i < 400 && audio->isOpeningDevice(); ++i) {
        SDL_Delay(5);
        audio->getBackend(); // where the finished worker is noticed
    }
    ASSERT_FALSE(audio->isOpeningDevice());
    // getBackend returns the base type, so the cast is what shows that the real device has taken
    // over.
    ASSERT_NE(dynamic_cast<engine::SdlMixerBackend*>(&audio->getBackend()), nullptr);
    EXPECT_TRUE(audio->isEffectPlaying(kept));
    EXPECT_FALSE(audio->isEffectPlaying(stopped));
    audio->stopEffect(kept);
    EXPECT_FALSE(audio->isEffectPlaying(kept));
    EXPECT_EQ(audio->getBackgroundMusicFile(), "res/sounds/tone.wav");
    // The music was paused during the wait, so the new device must know the track and its paused
    // state for a resume to bring it back.
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

} // namespace

// SDL_Quit shuts the audio system down while the back end still has it open, so the destructor run
// by reset() must cope with a device that is already gone. The second back end shows that no
// leftover state blocks a new start.
TEST(SdlMixerBackendShutdown, ClosingAfterSdlQuitIsSafe) {
    auto backend = std::make_unique<engine::SdlMixerBackend>();
    if (!backend->open()) GTEST_SKIP() << "no SDL audio driver here";
    SDL_Quit();
    backend.reset();
    auto again = std::make_unique<engine::SdlMixerBackend>();
    EXPECT_TRUE(again->open()) << "audio opens again after a full SDL restart";
}
