// Property lists, XML or binary, into our values; what parses must write out as XML that
// reads back to the same values, what the quick reader of plain XML takes, the library must
// read to the same values, and the quick writer must write what the library writes.
#include "FuzzSupport.h"

#include "engine/storage/Plist.h"
#include "engine/storage/PlistXmlReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzzsupport::quietLog(), true);
    (void)quiet;
    if (const auto quick = engine::plist::readPlainXml(data, size)) {
        const engine::plist::ParseResult library = engine::plist::parseWithLibrary(data, size);
        if (!library.ok || library.root != *quick) std::abort();
    }
    engine::plist::ParseResult r = engine::plist::parse(data, size);
    if (!r.ok) return 0;
    const std::string xml = engine::plist::toXml(r.root);
    if (xml != engine::plist::toXmlWithLibrary(r.root)) std::abort();
    engine::plist::ParseResult again =
        engine::plist::parse(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    if (!again.ok || engine::plist::toXml(again.root) != xml) std::abort();
    return 0;
}
