// Every picture the generator ships is bled already and says so, so the game never bleeds at
// load time.
#include "engine/render/PictureBleed.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Whether each clear pixel next to a visible one carries the average colour of its visible
// neighbours, as bleeding leaves it. Returns the first pixel that does not, or -1.
long firstUnbledPixel(const SDL_Surface* s) {
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    auto at = [&](int x, int y) { return px + std::size_t(y) * std::size_t(s->pitch) + std::size_t(x) * 4; };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = at(x, y);
            if (p[3] != 0) continue;
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= s->w || ny >= s->h || at(nx, ny)[3] == 0) continue;
                for (int c = 0; c < 3; ++c)
                    sum[c] += at(nx, ny)[c];
                ++n;
            }
            if (n && (p[0] != sum[0] / n || p[1] != sum[1] / n || p[2] != sum[2] / n))
                return long(y) * s->w + x;
        }
    return -1;
}

TEST(ShippedPictures, AreBledAndMarkedSo) {
    // Every picture carries the mark; the pixels are looked at in the 1x pictures, which the
    // same writer makes as the 2x ones (four times the pixels, to no further end).
    std::size_t seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KORVO_TEST_RES_DIR) / "res")) {
        if (e.path().extension() != ".png") continue;
        ++seen;
        const std::string name = fs::relative(e.path(), KORVO_TEST_RES_DIR).string();
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_TRUE(picturebleed::isMarkedBled(bytes.data(), bytes.size())) << name;
        if (name.rfind("res/ipad/", 0) != 0) continue;
        SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        ASSERT_NE(loaded, nullptr) << name;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr) << name;
        EXPECT_EQ(firstUnbledPixel(rgba), -1) << name << " is not bled";
        SDL_FreeSurface(rgba);
    }
    EXPECT_GT(seen, 100u);
}

} // namespace
