// The font library is loaded when the first font opens; a system without it draws no text.
#include "engine/render/FontLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FontLibrary, TheGamesLibraryLoadsWithEveryFunctionLabelsCall) {
    std::string why;
    const engine::ttf::Api* ttf = engine::ttf::api(&why);
    ASSERT_NE(ttf, nullptr) << why;
    EXPECT_TRUE(engine::ttf::isLoaded());
    EXPECT_EQ(engine::ttf::api(), ttf) << "loaded once";
    EXPECT_NE(ttf->openFont, nullptr);
    EXPECT_NE(ttf->renderUtf8BlendedWrapped, nullptr);
}

TEST(FontLibrary, AMissingOrWrongLibraryIsRefusedWithTheReason) {
    const struct {
        const char* file;
        const char* reason; // part of what `why` says
    } cases[] = {
        {"libkorvo-no-such-ttf.so.0", "libkorvo-no-such-ttf.so.0"},
        {"libSDL2-2.0.so.0", "has no TTF_Init"}, // loads, but is not the font library
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        EXPECT_FALSE(engine::ttf::bind(c.file, why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

} // namespace
