#pragma once
// Puts the game back where a fresh process starts, so one process can play many runs (a
// tool replaying every tape) with the results that separate processes would give.
#include <cstdint>
#include <optional>

namespace engine {
class View;
}

// Ends the running scene (the director keeps `view`), drops every single-instance game
// object (they are built again on first use, reading the settings and saves of the current
// writable folder), installs a silent sound back end, zeroes the counters that play layers
// share and seeds the random source with `seed` (without one the source is left as it is).
// The view, the search paths and the picture caches stay: a run changes none of them.
void resetForNewRun(engine::View* view, std::optional<uint32_t> seed);
