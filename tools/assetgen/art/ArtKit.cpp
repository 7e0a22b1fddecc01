// Colours, palettes, random numbers and the output tree of the picture generator.
#include "ArtKit.h"

#include "engine/render/PictureBleed.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace assetgen::art {

Rgba rgb(int r, int g, int b, double a) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// 0x17224F splits into 23, 34 and 79. Bits above the lowest 24 are dropped, so an alpha byte in v
// has no effect; opacity comes from a.
Rgba hex(uint32_t v, double a) {
    return rgb(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), a);
}

Rgba mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// White takes the alpha of c, so the blend changes the colour but not the opacity.
Rgba lighten(const Rgba& c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darken(const Rgba& c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba alpha(const Rgba& c, double a) {
    return {c.r, c.g, c.b, a};
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

std::string colorHex(const Rgba& c) {
    // 0.5 gives 127.5, rounds to 128 and prints as 80. The clamp keeps a channel that lies
    // slightly outside 0..1 at two digits.
    auto ch = [](double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b), ch(c.a));
    return buf;
}

// The state steps by a fixed odd constant and the rest scrambles a copy of it, so the seed alone
// decides the sequence. Changing a constant, or drawing one number more, alters every later draw
// from the same generator.
uint64_t Rng::next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
double Rng::uniform() {
    // The top 53 bits fill a double's precision exactly; the divisor is 2 to the 53rd, so the
    // largest result stays just below 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}
int Rng::below(int n) {
    // With n of 0 or less no number is drawn, so the sequence does not advance.
    return n <= 0 ? 0 : int(next() % uint64_t(n));
}

// The key and accent colours repeat res/plists/themes.plist (colorBottom, colorText2) so
// that the play scene, the menus and the labels drawn in those colours belong together.
const WorldPalette& palette(int world) {
    // Each row fills WorldPalette by position, 17 colours in the order of its fields, so a field
    // moved there shifts colours here without a compile error. The table is static, which keeps
    // the returned reference valid.
    static const WorldPalette worlds[5] = {
        // World 1: fresh green dawn - mint sky warming to peach, leaf-green stone, amber light.
        {rgb(38, 150, 96), rgb(226, 132, 24), hex(0xBFEBD6), hex(0xFFE2B8), hex(0xFFF4CF), hex(0x2E9A66),
         hex(0x1F6E4A), hex(0x4DB67F), hex(0x1D6545), hex(0x86D9A6), hex(0x37A06C), hex(0x2C7F55),
         hex(0x2F4F44), hex(0x1C332B), hex(0xFFD760), hex(0x7FA596), hex(0x3F5F55)},
        // World 2: warm sunset - rose dusk over a golden horizon, terracotta, plum shadows.
        {rgb(206, 82, 50), rgb(128, 56, 128), hex(0xB9507E), hex(0xFFC46E), hex(0xFFE4A0), hex(0xFFF0D0),
         hex(0x8E3A2C), hex(0xDD7350), hex(0x7C2F25), hex(0xF5AC72), hex(0xCE5232), hex(0x7A2E22),
         hex(0x5B2238), hex(0x3C1526), hex(0xFFCF5A), hex(0xC4857A), hex(0x6E3A3E)},
        // World 3: cold night of ice - deep navy to moonlit blue, frosted blocks, ice spikes.
        {rgb(34, 70, 138), rgb(0, 146, 196), hex(0x0A1430), hex(0x2E5E9E), hex(0xA6E8FF), hex(0xBFE6FF),
         hex(0x16305F), hex(0x4A80C2), hex(0x183063), hex(0x86C8F0), hex(0x3A78C0), hex(0x9EDCFF),
         hex(0xD8F4FF), hex(0x4676AE), hex(0x7FE9FF), hex(0x7E9CC4), hex(0x2C4572)},
        // World 4: glowing ember forge - charcoal above, molten light below, hot iron.
        {rgb(140, 38, 22), rgb(222, 108, 0), hex(0x1A1216), hex(0x7C2810), hex(0xFF8A2A), hex(0xFF7A2E),
         hex(0x2A1D1C), hex(0x5E3A2E), hex(0x241817), hex(0xB4462A), hex(0x8C2616), hex(0x3A2320),
         hex(0xFF9C3C), hex(0x6A2410), hex(0xFFB347), hex(0x6A5650), hex(0x2E2424)},
        // World 5 (coming soon): muted grey-blue haze.
        {rgb(104, 108, 122), rgb(146, 148, 160), hex(0x8A909E), hex(0xD0D3DA), hex(0xECEDF0), hex(0xFFFFFF),
         hex(0x5C606C), hex(0x9094A2), hex(0x545864), hex(0xB8BBC6), hex(0x686C7A), hex(0x5C606C),
         hex(0x4A4E58), hex(0x30333A), hex(0xDADDE4), hex(0x8C909C), hex(0x4C505A)},
    };
    return worlds[std::clamp(world, 0, 4)];
}

ArtContext::ArtContext(std::string outRoot, std::string assetsDir)
    : outRoot_(std::move(outRoot)), assetsDir_(std::move(assetsDir)) {}

std::string ArtContext::resolutionFolder(int scale) {
    return scale >= 2 ? "res/ipadhd/" : "res/ipad/";
}

cairo_surface_t* ArtContext::render(double w, double h, double scale, const DrawFn& draw) {
    // The small tolerance keeps floating-point noise from adding a pixel: 12.0000001 gives 12,
    // 12.3 gives 13. The minimum of one pixel gives a zero-sized picture a surface that can still
    // be drawn on and written.
    int pw = std::max(1, int(std::ceil(w * scale - 1e-6)));
    int ph = std::max(1, int(std::ceil(h * scale - 1e-6)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr, w, h);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// A width of 10.5 becomes 11, giving 11 and 22 pixels; unrounded, the 2x picture would be 21 wide.
// draw is called once per scale, so it must draw the same both times, for example by seeding its
// Rng inside.
void ArtContext::image(const std::string& name, double w, double h, const DrawFn& draw) {
    // Whole units, so that the 2x picture is exactly twice the 1x one.
    w = std::max(1.0, std::ceil(w - 1e-6));
    h = std::max(1.0, std::ceil(h - 1e-6));
    for (int scale : {1, 2}) {
        cairo_surface_t* s = render(w, h, scale, draw);
        writePng(resolutionFolder(scale) + name, s);
        cairo_surface_destroy(s);
    }
}

static bool makeParent(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    // create_directories also returns false for a folder that already exists, so the error code
    // decides.
    return !ec;
}

// A failure is logged and remembered, not returned, so the caller can go on to its next picture.
// The surface stays the caller's to destroy.
void ArtContext::writePng(const std::string& relPath, cairo_surface_t* s) {
    std::filesystem::path p = std::filesystem::path(outRoot_) / relPath;
    if (!makeParent(p)) {
        fail("cannot create the folder of " + p.string());
        return;
    }
    std::string error;
    if (!writeBledPng(s, p.string(), error)) {
        fail("cannot write " + p.string() + ": " + error);
        return;
    }
    ++files_;
}

// The picture as straight-alpha RGBA bytes, exactly as cairo's own PNG writer would store it,
// then bled (see engine/render/PictureBleed.h) and marked, so the game never has to bleed it
// at load time.
bool ArtContext::writeBledPng(cairo_surface_t* s, const std::string& path, std::string& error) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* src = cairo_image_surface_get_data(s);
    if (!src || w <= 0 || h <= 0) {
        error = "not an image surface";
        return false;
    }
    std::vector<uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t px = row[x]; // premultiplied 0xAARRGGBB
            const unsigned a = px >> 24;
            uint8_t* out = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            // Skips the division by alpha below, which would be by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Undoes the premultiplication, with a / 2 added to round: a stored 64 at alpha 128
            // gives (16320 + 64) / 128 = 128. A premultiplied channel does not exceed its alpha,
            // so the result fits a byte.
            out[0] = uint8_t((((px >> 16) & 0xff) * 255 + a / 2) / a);
            out[1] = uint8_t((((px >> 8) & 0xff) * 255 + a / 2) / a);
            out[2] = uint8_t(((px & 0xff) * 255 + a / 2) / a);
            out[3] = uint8_t(a);
        }
    }
    engine::picturebleed::bleed(rgba.data(), w, h, w * 4);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in the calls below jumps back here, and setjmp then returns nonzero. png,
    // info and file are set before it and not changed until the clean-up, so they can be relied on
    // here.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        error = "libpng failed";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text mark{};
    mark.compression = PNG_TEXT_COMPRESSION_NONE;
    mark.key = const_cast<char*>(engine::picturebleed::kPngKeyword);
    mark.text = const_cast<char*>(engine::picturebleed::kPngValue);
    // The mark has to be set before png_write_info, which writes it out; png_write_end gets no
    // info and would not add it.
    png_set_text(png, info, &mark, 1);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &rgba[std::size_t(y) * std::size_t(w) * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    if (std::fclose(file) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void ArtContext::writeText(const std::string& relPath, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(outRoot_) / relPath;
    if (!makeParent(p)) {
        fail("cannot create the folder of " + p.string());
        return;
    }
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
    f.close();
    // Tested after close, so that a failed flush counts as well as a failed open or write.
    if (!f) {
        fail("cannot write " + p.string());
        return;
    }
    ++files_;
}

std::string pngBeside(const std::string& path) {
    // Cuts at the last dot: walk.v2.plist gives walk.v2.png, and a name without a dot just gains
    // .png.
    size_t dot = path.find_last_of('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".png";
}

std::string fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ArtContext::fail(const std::string& what) {
    std::fprintf(stderr, "korvo-assetgen: %s\n", what.c_str());
    // Later successes do not clear this, so a generator can return ok() once at its end.
    ok_ = false;
}

} // namespace assetgen::art
