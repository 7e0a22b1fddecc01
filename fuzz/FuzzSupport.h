#pragma once
// What the fuzz targets share: a quiet log, a scratch folder for the files a target must put
// on disk, and the generated resource tree for targets that start parts of the game.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// Drops every log line (a target logs on almost every input) unless KORVO_FUZZ_LOG is set.
void quietLog();
// A folder of this process's own (ends in '/'), in memory where the system offers it.
const std::string& scratchDir();
// The resource root of the build (the folder holding res/).
std::string resourceRoot();
std::string bytesAsString(const uint8_t* data, std::size_t size);
// Writes `bytes` to `path` as a plain file, replacing what was there.
void writeFile(const std::string& path, const std::string& bytes);

} // namespace fuzzsupport

// Every target defines this; libFuzzer, or the regression replayer, calls it with each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
