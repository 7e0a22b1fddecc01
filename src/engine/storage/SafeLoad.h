#pragma once
// Loading a player's file (save, catalogue, settings) so that damage never costs what was
// recorded: a file that does not parse, is not a dictionary or fails the caller's check is
// moved aside as NAME.corrupt (kept for the player), and the last good copy, NAME.bak, is
// used and written back in its place.
#include "engine/base/Value.h"

#include <functional>
#include <string>

namespace engine {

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

// `fullPath` is a path in the writable directory. A missing file is not damage: it gives
// Missing without looking at the backup (the caller then starts afresh).
SafeLoadResult loadValueMapSafely(const std::string& fullPath, const MapCheck& check = {});

} // namespace engine
