#pragma once
// Transparent pixels that carry their visible neighbours' colour. Filtered scaling mixes a
// pixel with its neighbours; with straight alpha, transparent pixels that happen to be black
// would darken every soft edge. The asset generator does this once when it writes a picture
// and marks the file; the loader does it only for pictures without the mark.
//
// Plain C++ on 8-bit RGBA bytes (straight alpha), shared by the engine and the generator, so
// both give the very same pixels.
#include <cstddef>
#include <cstdint>

namespace engine::picturebleed {

// Gives every fully transparent pixel next to a visible one (two pixels deep) the average
// colour of its already coloured neighbours; alpha stays 0. `pitch` is in bytes. A picture
// that is all visible or all clear is left alone. Doing it twice changes nothing.
void bleed(uint8_t* rgba, int width, int height, int pitch);

// The PNG text entry the generator writes into pictures it has bled.
inline constexpr const char* kPngKeyword = "korvo";
inline constexpr const char* kPngValue = "bled";

// Whether the PNG file in `data` carries that entry (only the chunks before the pixel data
// are read, so this costs next to nothing).
bool isMarkedBled(const uint8_t* data, std::size_t size);

} // namespace engine::picturebleed
