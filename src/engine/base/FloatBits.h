#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

// A float's bits, for comparisons that must tell -0 from 0 and never call two NaNs equal
// or unequal by accident. memcpy rather than std::bit_cast: the browser build's standard
// library has no bit_cast yet.
inline uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace engine
