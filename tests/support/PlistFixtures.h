#pragma once
// Property-list bytes no writer makes, for the readers' tests.
#include <plist/plist.h>

#include <cstdlib>
#include <string>

namespace korvo::test {

// A binary list of one dictionary whose single key is `key` (holding an empty array), with the
// bytes `from` of the encoded key replaced by `to`. A key of non-ASCII text is stored as UTF-16,
// so "\xC4\x80\xC4\x80" patched from 62 01 00 01 00 to 62 01 00 00 00 holds U+0000, on which
// the system library asserts and ends the process.
inline std::string binaryWithPatchedKey(const char* key, const std::string& from, const std::string& to) {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, key, plist_new_array());
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(dict, &bin, &len);
    plist_free(dict);
    std::string bytes(bin, len);
    std::free(bin);
    const std::size_t at = bytes.find(from);
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

inline std::string binaryWithNulInUtf16Key() {
    return binaryWithPatchedKey("\xC4\x80\xC4\x80", std::string("\x62\x01\x00\x01\x00", 5),
                                std::string("\x62\x01\x00\x00\x00", 5));
}

} // namespace korvo::test
