// Every picture the generator ships is bled already and says so, so the game never bleeds at
// load time: bleeding it again would change nothing.
#include "engine/render/PictureBleed.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;

TEST(ShippedPictures, AreBledAndMarkedSo) {
    std::size_t seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KORVO_TEST_RES_DIR) / "res")) {
        if (e.path().extension() != ".png") continue;
        ++seen;
        const std::string name = fs::relative(e.path(), KORVO_TEST_RES_DIR).string();
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_TRUE(picturebleed::isMarkedBled(bytes.data(), bytes.size())) << name;
        SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        ASSERT_NE(loaded, nullptr) << name;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr) << name;
        const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
        std::vector<uint8_t> again(pixels, pixels + std::size_t(rgba->pitch) * std::size_t(rgba->h));
        picturebleed::bleed(again.data(), rgba->w, rgba->h, rgba->pitch);
        EXPECT_EQ(std::memcmp(again.data(), pixels, again.size()), 0) << name << " is not bled";
        SDL_FreeSurface(rgba);
    }
    EXPECT_GT(seen, 100u);
}

} // namespace
