#pragma once
// Reading a whole file with every error checked: a folder or a device where a file should be,
// an I/O error halfway or a file far larger than its kind ever is gives a reason, never an
// exception or a partial result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::fileread {

// Far above any file the game ships (the largest level file is a few hundred kilobytes), so
// that a stray device or a runaway file cannot be read into memory whole.
constexpr std::size_t kResourceLimit = 256u << 20;

struct Result {
    bool ok = false;
    bool tooLarge = false; // the file holds more than the limit allowed
    std::vector<uint8_t> bytes;
    std::string error; // what went wrong when !ok, e.g. "is a folder", "read error: ..."
};

Result readAll(const std::string& path, std::size_t limit = kResourceLimit);

} // namespace engine::fileread
