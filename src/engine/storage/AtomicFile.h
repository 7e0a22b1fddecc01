#pragma once
// The one way the game replaces a file on disk, so that a crash, a kill or a full disk at any
// moment leaves either the old or the new contents under the name, never a mix.
#include <cstddef>
#include <functional>
#include <string>

namespace engine::atomicfile {

enum class Backup {
    Keep,  // the current file (if any) becomes NAME.bak
    Leave, // NAME.bak is not touched: used when putting the backup itself back
};

// Writes `size` bytes to a temporary file next to `fullPath`, flushes it to disk, keeps the
// current file as NAME.bak (unless told not to) and renames the temporary over NAME. On
// failure the temporary is removed, NAME is untouched, the reason is logged and false returned.
bool write(const char* data, std::size_t size, const std::string& fullPath, Backup backup = Backup::Keep);

// Called after every successful write with the file's path: a host whose disk is only a copy
// in memory (a web page) persists it there and then. Empty: nothing is called.
using WrittenListener = std::function<void(const std::string& fullPath)>;
void setWrittenListener(WrittenListener listener);

// Called when writes of a file start failing (once, until one succeeds again) with the file's
// path and the reason, so the game can tell the player on screen as well as in the log.
using FailureListener = std::function<void(const std::string& fullPath, const std::string& reason)>;
void setFailureListener(FailureListener listener);

} // namespace engine::atomicfile
