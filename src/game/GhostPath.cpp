/*
 * Turns a run's samples into a byte string and back. Each sample becomes three integers, the
 * changes in x, y and rotation, with the hidden flag in the lowest bit of the third. encode and
 * decode both carry a running x, y and rotation that start at zero, so a sample can only be read
 * after those before it, and the field order must match on both sides. quantised applies the same
 * rounding without packing, which gives the value decode returns for a path within its limits.
 */
#include "game/GhostPath.h"

#include <cmath>

namespace ghostpath {
namespace {

constexpr int64_t kFullTurn = int64_t(360 * kDegreeSteps);
// Far beyond any level: a coordinate outside this is damage, not a place.
constexpr int64_t kCoordinateLimit = int64_t(1) << 28;

int64_t units(float v) {
    return int64_t(std::llround(double(v) * kUnitSteps));
}

// The remainder keeps the sign of its operand, so negative angles get a full turn added: -90
// degrees is -1440 steps and becomes 4320, within 0..5759.
int64_t turn(float degrees) {
    int64_t q = int64_t(std::llround(double(degrees) * kDegreeSteps)) % kFullTurn;
    return q < 0 ? q + kFullTurn : q;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 100 becomes 200 and is
// written as 0xC8, 0x01.
void put(std::vector<uint8_t>& out, int64_t v) {
    uint64_t z = (uint64_t(v) << 1) ^ uint64_t(v >> 63); // small magnitudes, either sign, stay short
    while (z >= 0x80) {
        out.push_back(uint8_t(z | 0x80));
        z >>= 7;
    }
    out.push_back(uint8_t(z));
}

// Fails when the input ends inside a number or when ten bytes pass without a last one. `at` has
// moved on even then.
bool take(const std::vector<uint8_t>& in, std::size_t& at, int64_t& v) {
    uint64_t z = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= in.size()) return false;
        const uint8_t b = in[at++];
        z |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) {
            // Undoes the sign folding of put: 5 gives 2 ^ -1, which is -3.
            v = int64_t(z >> 1) ^ -int64_t(z & 1);
            return true;
        }
    }
    return false;
}

// Without std::abs, which has no answer for the most negative number a damaged file can hold.
bool within(int64_t v, int64_t limit) {
    return v >= -limit && v <= limit;
}

} // namespace

Sample quantised(const Sample& s) {
    return {float(double(units(s.x)) / kUnitSteps), float(double(units(s.y)) / kUnitSteps),
            float(double(turn(s.rotation)) / kDegreeSteps), s.visible};
}

std::vector<uint8_t> encode(const std::vector<Sample>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 3);
    int64_t x = 0, y = 0, r = 0;
    for (const Sample& s : samples) {
        const int64_t nx = units(s.x), ny = units(s.y), nr = turn(s.rotation);
        // The shorter way round, so a tumble across 0 degrees stays one byte.
        int64_t dr = nr - r;
        // From 350 to 10 degrees the plain difference is 160 - 5600 = -5440 steps; adding a full
        // turn makes it 320, or 20 degrees.
        if (dr > kFullTurn / 2) dr -= kFullTurn;
        if (dr < -kFullTurn / 2) dr += kFullTurn;
        put(out, nx - x);
        put(out, ny - y);
        put(out, dr * 2 + (s.visible ? 0 : 1));
        x = nx;
        y = ny;
        r = nr;
    }
    return out;
}

std::optional<std::vector<Sample>> decode(const std::vector<uint8_t>& bytes, std::size_t count,
                                          std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<Sample>> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Every sample takes at least three bytes; a count the bytes cannot hold is not believed.
    if (count > bytes.size() / 3) return fail("the path is cut short");
    std::vector<Sample> samples;
    samples.reserve(count);
    std::size_t at = 0;
    int64_t x = 0, y = 0, r = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int64_t dx, dy, dr;
        if (!take(bytes, at, dx) || !take(bytes, at, dy) || !take(bytes, at, dr))
            return fail("the path is cut short at frame " + std::to_string(i));
        // Checked before the additions below, so a damaged difference cannot overflow the running
        // position.
        if (!within(dx, kCoordinateLimit) || !within(dy, kCoordinateLimit) || !within(dr, kFullTurn * 2))
            return fail("frame " + std::to_string(i) + " jumps out of any level");
        x += dx;
        y += dy;
        if (!within(x, kCoordinateLimit) || !within(y, kCoordinateLimit))
            return fail("frame " + std::to_string(i) + " lies out of any level");
        const bool hidden = (dr & 1) != 0;
        // The flag bit comes off before halving, so the division is exact for negative turns too:
        // -5 is hidden with a turn of -3.
        r = ((r + (dr - (hidden ? 1 : 0)) / 2) % kFullTurn + kFullTurn) % kFullTurn;
        samples.push_back({float(double(x) / kUnitSteps), float(double(y) / kUnitSteps),
                           float(double(r) / kDegreeSteps), !hidden});
    }
    if (at != bytes.size()) return fail("the path holds more than its frames");
    return samples;
}

} // namespace ghostpath
