/*
 * Spreads the colour of visible pixels into the clear ones beside them, and searches a PNG's
 * chunks for the text entry that says this was done. The two functions share no state: bleed()
 * changes decoded pixels in place, while isMarkedBled() reads the bytes of the file.
 */
#include "engine/render/PictureBleed.h"

#include <cstring>
#include <utility>
#include <vector>

namespace engine::picturebleed {

void bleed(uint8_t* rgba, int width, int height, int pitch) {
    const int w = width, h = height;
    if (w <= 0 || h <= 0) return;
    auto at = [&](int x, int y) { return rgba + std::size_t(y) * std::size_t(pitch) + std::size_t(x) * 4; };
    bool anyClear = false, anyVisible = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool clear = at(x, y)[3] == 0;
            anyClear = anyClear || clear;
            anyVisible = anyVisible || !clear;
        }
    if (!anyClear || !anyVisible) return;
    const std::size_t count = std::size_t(w) * std::size_t(h);
    // `known` marks pixels that have a colour to give: at first the visible ones, later also those
    // filled in.
    std::vector<uint8_t> known(count), knownBefore(count);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            known[std::size_t(y) * std::size_t(w) + std::size_t(x)] = at(x, y)[3] != 0;
    for (int pass = 0; pass < 2; ++pass) {
        // Neighbours are judged by the state before the pass, so colour moves one pixel per pass.
        // In a row of one visible and three clear pixels, the first pass fills the second, the
        // next pass the third, and the fourth stays as it was. Reading `known` directly would let
        // colour run along the row in one pass.
        knownBefore = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t here = std::size_t(y) * std::size_t(w) + std::size_t(x);
                if (knownBefore[here]) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    if (!knownBefore[std::size_t(ny) * std::size_t(w) + std::size_t(nx)]) continue;
                    const uint8_t* p = at(nx, ny);
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
                if (!n) continue;
                uint8_t* p = at(x, y);
                // The mean is rounded down: reds of 10 and 13 give 11.
                p[0] = uint8_t(r / n);
                p[1] = uint8_t(g / n);
                p[2] = uint8_t(b / n);
                p[3] = 0; // still invisible: only its colour changes
                known[here] = 1;
            }
    }
}

bool isMarkedBled(const uint8_t* data, std::size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    const std::size_t keyLength = std::strlen(kPngKeyword), valueLength = std::strlen(kPngValue);
    std::size_t pos = 8;
    while (pos + 8 <= size) {
        // Chunk lengths are stored high byte first: 0, 0, 1, 2 means 258.
        const uint32_t length = uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 |
                                uint32_t(data[pos + 2]) << 8 | uint32_t(data[pos + 3]);
        const uint8_t* type = data + pos + 4;
        const uint8_t* body = data + pos + 8;
        // The loop condition keeps this subtraction from wrapping, and the test ensures the whole
        // body is in the buffer before it is compared below.
        if (length > size - pos - 8) return false;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return false;
        // The body must be keyword, zero byte and value with nothing after: 5 + 1 + 4 = 10 bytes
        // here.
        if (std::memcmp(type, "tEXt", 4) == 0 && length == keyLength + 1 + valueLength &&
            std::memcmp(body, kPngKeyword, keyLength) == 0 && body[keyLength] == 0 &&
            std::memcmp(body + keyLength + 1, kPngValue, valueLength) == 0)
            return true;
        pos += 12 + std::size_t(length); // length, type, data, checksum
    }
    return false;
}

} // namespace engine::picturebleed
