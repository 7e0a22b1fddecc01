#pragma once
// Small readers shared by the asset tests: whole files, property lists through libplist, and
// the paths of the hand-written assets and of the generated resource tree.
#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace assettest {

inline std::string sourceAsset(const std::string& rel) {
    return std::string(KORVO_SOURCE_DIR) + "/assets/" + rel;
}
inline std::string builtResource(const std::string& rel) {
    return std::string(KORVO_TEST_RES_DIR) + "/" + rel;
}

inline std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct PlistFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Null when the file is missing or is not a property list.
inline PlistPtr loadPlist(const std::string& path) {
    auto data = readFile(path);
    if (!data || data->empty()) return nullptr;
    plist_t root = nullptr;
    plist_from_memory(data->data(), static_cast<uint32_t>(data->size()), &root);
    return PlistPtr(root);
}

inline plist_t get(plist_t dict, const char* key) {
    if (!dict || plist_get_node_type(dict) != PLIST_DICT) return nullptr;
    return plist_dict_get_item(dict, key);
}

inline bool isType(plist_t node, plist_type t) {
    return node && plist_get_node_type(node) == t;
}

inline uint32_t count(plist_t array) {
    return isType(array, PLIST_ARRAY) ? plist_array_get_size(array) : 0;
}

inline plist_t at(plist_t array, uint32_t i) {
    return i < count(array) ? plist_array_get_item(array, i) : nullptr;
}

inline std::optional<std::string> str(plist_t node) {
    if (!isType(node, PLIST_STRING)) return std::nullopt;
    char* s = nullptr;
    plist_get_string_val(node, &s);
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

inline std::optional<std::string> strAt(plist_t dict, const char* key) {
    return str(get(dict, key));
}

// A number as the game's value maps read one: integer, real or a string holding a number.
inline std::optional<double> number(plist_t node) {
    if (isType(node, PLIST_REAL)) {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    if (isType(node, PLIST_UINT)) {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return static_cast<double>(static_cast<int64_t>(u));
    }
    if (auto s = str(node)) {
        char* end = nullptr;
        double d = std::strtod(s->c_str(), &end);
        if (!s->empty() && end && *end == '\0') return d;
    }
    return std::nullopt;
}

// A string holding a whole number with nothing else, as the level and colour data store them.
inline std::optional<long> wholeString(plist_t node) {
    auto s = str(node);
    if (!s || s->empty()) return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(s->c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return v;
}

} // namespace assettest
