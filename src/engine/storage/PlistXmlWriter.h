#pragma once
// A quick writer for the plain form of XML property lists: dictionaries, arrays, keys,
// strings, signed whole numbers, true and false, which is all a player file holds. It writes
// straight into one string, byte for byte what the property-list library writes, without
// building the library's node tree first: that tree and the library's writer were most of
// the cost of every save.
//
// Anything outside that form (reals, dates, data, unsigned numbers past the signed range,
// text holding NUL, nesting deeper than the readers take) gives false, and the library
// writes it instead.
#include "engine/base/Value.h"

#include <string>

namespace engine::plist {

bool writePlainXml(const Value& root, std::string& out);
bool writePlainXml(const ValueMap& root, std::string& out);

} // namespace engine::plist
