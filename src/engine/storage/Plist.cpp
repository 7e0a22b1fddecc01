#include "engine/storage/Plist.h"

#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace engine::plist {

namespace {

// libplist counts dates from 2001-01-01; Value counts from 1970-01-01.
constexpr double kAppleEpochOffset = 978307200.0;
// Deeper nesting than this is not something the game writes; refusing it keeps a hostile
// file from exhausting the stack in the recursive conversion.
constexpr int kMaxDepth = 256;

struct NodeFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using NodePtr = std::unique_ptr<void, NodeFree>;

bool toValue(plist_t node, Value& out, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value(b != 0);
        return true;
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // Negative integers are stored as their two's complement.
        out = Value(static_cast<long long>(static_cast<int64_t>(u)));
        return true;
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        out = Value(static_cast<long long>(u));
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value(d);
        return true;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        out = Value(std::string(s ? s : "", s ? static_cast<std::size_t>(len) : 0));
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        out = Value::date(static_cast<double>(sec) + kAppleEpochOffset + usec / 1e6);
        return true;
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        std::vector<uint8_t> bytes;
        if (p && len)
            bytes.assign(reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p) + len);
        out = Value::data(std::move(bytes));
        return true;
    }
    case PLIST_ARRAY: {
        ValueVector vec;
        uint32_t n = plist_array_get_size(node);
        vec.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            Value item;
            if (!toValue(plist_array_get_item(node, i), item, depth + 1, error)) return false;
            vec.push_back(std::move(item));
        }
        out = Value(std::move(vec));
        return true;
    }
    case PLIST_DICT: {
        ValueMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = true;
        while (ok) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            Value v;
            ok = toValue(item, v, depth + 1, error);
            if (ok) map.insert(key ? key : "", std::move(v));
            std::free(key);
        }
        std::free(it);
        if (!ok) return false;
        out = Value(std::move(map));
        return true;
    }
    default:
        error = "unsupported element type";
        return false;
    }
}

plist_t fromValue(const Value& v) {
    switch (v.getType()) {
    case Value::Type::NONE:
        return plist_new_string(""); // property lists have no null
    case Value::Type::INTEGER:
        return plist_new_uint(static_cast<uint64_t>(v.asInt64()));
    case Value::Type::DOUBLE:
        return plist_new_real(v.asDouble());
    case Value::Type::BOOLEAN:
        return plist_new_bool(v.asBool() ? 1 : 0);
    case Value::Type::STRING:
        return plist_new_string(v.asString().c_str());
    case Value::Type::DATE: {
        double t = v.asDate() - kAppleEpochOffset;
        double whole = std::floor(t);
        double clamped = std::fmax(std::fmin(whole, std::numeric_limits<int32_t>::max()),
                                   std::numeric_limits<int32_t>::min());
        auto usec = static_cast<int32_t>(std::lround((t - whole) * 1e6));
        if (usec >= 1000000) usec = 999999;
        return plist_new_date(static_cast<int32_t>(clamped), usec);
    }
    case Value::Type::DATA: {
        const auto& d = v.asData();
        return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
    }
    case Value::Type::VECTOR: {
        plist_t arr = plist_new_array();
        for (const Value& item : v.asValueVector())
            plist_array_append_item(arr, fromValue(item));
        return arr;
    }
    case Value::Type::MAP: {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : v.asValueMap())
            plist_dict_set_item(dict, key.c_str(), fromValue(item));
        return dict;
    }
    }
    return plist_new_string("");
}

} // namespace

ParseResult parse(const uint8_t* data, std::size_t size) {
    ParseResult r;
    if (!data || size == 0) {
        r.error = "file is empty";
        return r;
    }
    if (size > std::numeric_limits<uint32_t>::max()) {
        r.error = "file is too large";
        return r;
    }
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
    NodePtr owner(root);
    if (!root) {
        r.error = plist_is_binary(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size))
                      ? "damaged binary property list"
                      : "not a well-formed XML property list";
        return r;
    }
    r.ok = toValue(root, r.root, 0, r.error);
    if (!r.ok) r.root = Value();
    return r;
}

ParseResult parseFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        ParseResult r;
        r.error = std::string("cannot open: ") + std::strerror(errno);
        return r;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        ParseResult r;
        r.error = "read error";
        return r;
    }
    return parse(bytes.data(), bytes.size());
}

std::string toXml(const Value& root) {
    NodePtr node(fromValue(root));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node.get(), &xml, &len);
    std::string out(xml ? xml : "", xml ? len : 0);
    plist_to_xml_free(xml);
    return out;
}

} // namespace engine::plist
