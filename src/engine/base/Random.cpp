/*
 * Advances one shared 64-bit state per draw, so results depend only on the seed or restored state
 * and the draws made since.
 */
#include "engine/base/Random.h"

namespace engine {

namespace {
// PCG32 (O'Neill): small, fast and the same on every compiler.
uint64_t g_state = 0x853c49e6748fea9bULL;
constexpr uint64_t kInc = 0xda3e39cb94b95bdbULL;
} // namespace

uint32_t random() {
    uint64_t old = g_state;
    g_state = old * 6364136223846793005ULL + kInc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void seedRandom(uint32_t seed) {
    g_state = 0;
    random();
    g_state += seed;
    random();
}

uint64_t randomState() {
    return g_state;
}

void setRandomState(uint64_t state) {
    g_state = state;
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216, just
// under 1.
float randomFloat01() {
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

} // namespace engine
