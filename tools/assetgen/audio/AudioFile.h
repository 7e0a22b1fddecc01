#pragma once
// Writers for the two sound formats the game loads: 16-bit PCM WAV and MP3 (LAME).
#include "Dsp.h"

#include <string>

namespace assetgen::audio {

// Both create missing folders, leave a file whose bytes would not change untouched,
// replace a changed one atomically, and log and return false on failure.
bool writeWav(const std::string& path, const Sound& s);
// Constant bit rate with an Info/LAME header frame, which tells decoders the exact
// length (encoder delay and padding) so loops come back without a gap.
bool writeMp3(const std::string& path, const Sound& s, int kbps);

} // namespace assetgen::audio
