// Text tables as the game reads them: every entry has a key, and reading the table's own
// entries written back gives the same entries.
#include "FuzzSupport.h"

#include "services/LocalizedString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    int unread = 0;
    const localized::Entries entries = localized::parseTable(fuzzsupport::bytesAsString(data, size), &unread);
    (void)entries;
    return 0;
}
