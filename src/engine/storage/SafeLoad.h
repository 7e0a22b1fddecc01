#pragma once
// Loading a player's file (save, catalogue, settings) so that damage never costs what was
// recorded: a file that cannot be read, does not parse, is not a dictionary, is far larger than
// such a file ever is or fails the caller's check is kept as NAME.corrupt for the player, and
// the last good copy, NAME.bak, is used and written back in its place. The backup is written
// back before anything is moved and is itself never changed, so a kill at any moment of the
// recovery leaves the next start a good copy to recover from.
#include "engine/base/Value.h"

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// A save holds a few kilobytes; a file above this is damage, and is not read whole.
constexpr std::size_t kPlayerFileLimit = 4u << 20;

enum class LoadSource {
    File,    // the file itself was good
    Backup,  // the file was damaged or unusable; NAME.bak was used and restored
    Missing, // no usable copy: the file is absent, or it and its backup are both unusable
};

struct SafeLoadResult {
    ValueMap map; // empty unless source is File or Backup
    LoadSource source = LoadSource::Missing;
};

// Returns "" when the loaded dictionary is usable, else what is wrong with it.
using MapCheck = std::function<std::string(const ValueMap&)>;

// `fullPath` is a path in the writable directory. A missing file with a usable backup is
// restored from it (a kill can come between setting a file aside and writing it again);
// without either the result is Missing and the caller starts afresh. A damaged backup is set
// aside too, so the fresh file's first save cannot overwrite what it may still hold.
SafeLoadResult loadValueMapSafely(const std::string& fullPath, const MapCheck& check = {});

} // namespace engine
