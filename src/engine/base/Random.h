#pragma once
// The one random source of the game. Seeded, so a recorded input tape replays the same.
#include <cstdint>

namespace engine {

uint32_t random(); // uniform 32-bit value
void seedRandom(uint32_t seed);
float randomFloat01(); // in [0, 1)

} // namespace engine
