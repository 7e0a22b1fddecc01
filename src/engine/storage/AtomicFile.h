#pragma once
// The one way the game replaces a file on disk, so that a crash, a kill or a full disk at any
// moment leaves either the old or the new contents under the name, never a mix.
#include <cstddef>
#include <string>

namespace engine::atomicfile {

// Writes `size` bytes to a temporary file next to `fullPath`, flushes it to disk, keeps the
// current file (if any) as NAME.bak and renames the temporary over NAME. On failure the
// temporary is removed, NAME is untouched, the reason is logged and false returned.
bool write(const char* data, std::size_t size, const std::string& fullPath);

} // namespace engine::atomicfile
