#pragma once
// Property lists to and from Values. Dictionaries keep their key order. Reads accept XML and
// binary; writes produce XML. XML dates hold whole seconds, and a null Value (which property
// lists cannot express) is written as an empty string.
#include "engine/base/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::plist {

struct ParseResult {
    bool ok = false;
    Value root;        // a MAP, VECTOR or plain value
    std::string error; // what was wrong when !ok
};

ParseResult parse(const uint8_t* data, std::size_t size);
// The property-list library's reader alone, without the quick path for plain XML
// (engine/storage/PlistXmlReader) that parse tries first; for checks that the two agree.
ParseResult parseWithLibrary(const uint8_t* data, std::size_t size);
ParseResult parseFile(const std::string& fullPath);
std::string toXml(const Value& root);
std::string toXml(const ValueMap& root);
// The property-list library's writer alone, without the quick path for plain values
// (engine/storage/PlistXmlWriter) that toXml tries first; for checks that the two agree.
std::string toXmlWithLibrary(const Value& root);

} // namespace engine::plist
