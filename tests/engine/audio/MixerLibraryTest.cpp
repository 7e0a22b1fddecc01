// The mixer is loaded when the sound device opens; a system without it runs silent.
#include "engine/audio/MixerLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MixerLibrary, TheGamesLibraryLoadsWithEveryFunctionTheBackEndCalls) {
    // The back end's tests skip when no device opens; this one does not, so a library that
    // stopped loading cannot pass as "no sound card here".
    std::string why;
    const engine::mixer::Api* mix = engine::mixer::api(&why);
    ASSERT_NE(mix, nullptr) << why;
    EXPECT_TRUE(engine::mixer::isLoaded());
    EXPECT_EQ(engine::mixer::api(), mix) << "loaded once";
    EXPECT_NE(mix->loadWav, nullptr);
    EXPECT_NE(mix->volumeMusic, nullptr);
}

TEST(MixerLibrary, AMissingOrWrongLibraryIsRefusedWithTheReason) {
    const struct {
        const char* file;
        const char* reason; // part of what `why` says
    } cases[] = {
        {"libkorvo-no-such-mixer.so.0", "libkorvo-no-such-mixer.so.0"},
        {"libSDL2-2.0.so.0", "has no Mix_Init"}, // loads, but is not the mixer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        EXPECT_FALSE(engine::mixer::bind(c.file, why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

} // namespace
