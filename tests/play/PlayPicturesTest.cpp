// A level's pictures are all decoded while its scene is built: a picture read in the middle
// of play is a dropped frame in a window.
#include "support/PlayTestEnv.h"

#include "app/TapePlayer.h"
#include "engine/render/TextureCache.h"
#include "platform/InputTape.h"

#include <filesystem>

namespace {

class PlayPictures : public playtest::PlayTest {};

TEST_F(PlayPictures, NoPictureIsReadDuringPlay) {
    // Levels whose effects show pictures of their own (a teleport's trail, an arrow's burst),
    // played from their tapes to just before the finish.
    for (const char* name : {"W01L06", "W01L08"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto tape = platform::InputTape::load(
            (std::filesystem::path(KORVO_SOURCE_DIR) / "tapes" / (std::string(name) + ".tape")).string(),
            &error);
        ASSERT_TRUE(tape) << error;
        engine::TextureCache::getInstance()->removeAllTextures();
        start(0, name[5] - '1');
        const std::size_t built = engine::TextureCache::getInstance()->getTextureCount();
        // The tapes finish at frame 249 and 256; the pop-up that follows is not play.
        const TapeRunResult r = playTape(*tape, 240);
        EXPECT_EQ(r.outcome.rfind("result: unfinished", 0), 0u) << r.outcome;
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), built);
        engine::Director::getInstance()->reset();
    }
}

} // namespace
