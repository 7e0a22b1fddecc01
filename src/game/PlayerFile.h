#pragma once
// The player's own copies of asset data files (the levels-progress save, the skin catalogue):
// created from the asset on first launch, read from the writable directory afterwards, written
// atomically, and never lost to damage (see engine/storage/SafeLoad.h).
#include "engine/base/Value.h"

#include <string>

namespace playerfile {

// The full path of `fileName` in the writable directory.
std::string pathFor(const std::string& fileName);

// The writable copy, when it parses and holds an array under `arrayKey`. A damaged copy is
// moved aside and its backup used; with neither usable (or on first launch) the asset at
// `assetPath` is copied to the writable directory and returned.
engine::ValueMap loadOrCreate(const std::string& fileName, const std::string& assetPath,
                              const std::string& arrayKey);

// Writes `map` to the writable `fileName`; false (and logged) on failure. A file that could not
// be written is kept in memory and written again with the next save of any player file, so
// what was recorded while the folder refused writes reaches the disk once it takes them.
bool save(const engine::ValueMap& map, const std::string& fileName);
// Forgets the files waiting to be written again, as the end of the process does.
void forgetPending();

} // namespace playerfile
