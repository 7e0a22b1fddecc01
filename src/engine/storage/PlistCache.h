#pragma once
// Property lists parsed once for as long as their file holds the same bytes. The level
// dictionary is read at every start and by every level built, and parsing it was most of
// the cost of starting a level; reading the file again to compare costs a fraction of that.
//
// The bytes themselves are the key (under the resolved path), so a file rewritten in any way
// (by an atomic save, a test or an editor outside the game) is parsed again, however quickly
// it changed and whatever its size or time stamps say.
#include "engine/base/Value.h"

#include <memory>
#include <string>

namespace engine::plistcache {

struct Parsed {
    std::shared_ptr<const Value> root; // null when the file could not be read or parsed
    std::string error;                 // why, when root is null
};

// The parsed root of the property list at `fullPath`, shared with earlier readers while the
// file is unchanged. Failures are not kept: the next read tries again.
Parsed read(const std::string& fullPath);

// Forgets every parsed file (tests measuring a first read).
void clear();

} // namespace engine::plistcache
