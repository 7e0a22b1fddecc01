#pragma once
// The one random source of the game. Seeded, so a recorded input tape replays the same.
#include <cstdint>

namespace engine {

uint32_t random(); // uniform 32-bit value
void seedRandom(uint32_t seed);
float randomFloat01(); // in [0, 1)
// The whole state of the source, to play a stretch again with the same draws.
uint64_t randomState();
void setRandomState(uint64_t state);

} // namespace engine
