#pragma once
// A quick reader for the plain form of XML property lists that the game's own files use:
// dictionaries, arrays, keys, strings, whole numbers, true and false, with comments and the
// usual prolog. It builds Values directly, several times quicker than going through the
// property-list library's node tree, which made reading the level dictionary the largest
// part of starting a level.
//
// Anything outside that form (dates, data, reals, character references, CDATA, a repeated
// key, damage of any kind) gives nullopt and is left to the library's reader, so the two
// never disagree: what this reader accepts, the library reads to the same Values.
#include "engine/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine::plist {

std::optional<Value> readPlainXml(const uint8_t* data, std::size_t size);

} // namespace engine::plist
