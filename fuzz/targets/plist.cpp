// Property lists, XML or binary, into our values; what parses must write out as XML that
// reads back to the same values.
#include "FuzzSupport.h"

#include "engine/storage/Plist.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzzsupport::quietLog(), true);
    (void)quiet;
    engine::plist::ParseResult r = engine::plist::parse(data, size);
    if (!r.ok) return 0;
    const std::string xml = engine::plist::toXml(r.root);
    engine::plist::ParseResult again =
        engine::plist::parse(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    if (!again.ok || engine::plist::toXml(again.root) != xml) std::abort();
    return 0;
}
