/*
 * Converts property lists, XML or binary, to Value trees and writes such trees back as XML. parse
 * tries the plain XML reader first and hands what it declines, and binary input, to
 * parseWithLibrary, which prepares or checks the bytes, lets libplist build a node tree and
 * converts that with toValue. Writing mirrors this: the plain writer goes first, and when it
 * declines, fromValue or fromMap builds nodes for libraryXml to print. A NodePtr owns the root of
 * a node tree in both directions. Parse failures are returned as text in ParseResult.
 */
#include "engine/storage/Plist.h"

#include "engine/storage/FileRead.h"
#include "engine/storage/PlistXmlReader.h"
#include "engine/storage/PlistXmlWriter.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace engine::plist {

namespace {

// libplist counts dates from 2001-01-01; Value counts from 1970-01-01.
constexpr double kAppleEpochOffset = 978307200.0;
// Deeper nesting than this is not something the game writes; refusing it keeps a hostile
// file from exhausting the stack in the recursive conversion.
constexpr int kMaxDepth = 256;

// plist_t is a plain void pointer, hence the unique_ptr to void. plist_free releases a node with
// all its children, so only the root of a tree may be wrapped.
struct NodeFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using NodePtr = std::unique_ptr<void, NodeFree>;

// Prints the single node and looks for a minus sign right after the opening tag. When the library
// gives no text the answer is false, and the number is then taken as unsigned.
bool writtenAsNegative(plist_t node) {
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node, &xml, &len);
    const bool negative = xml && std::strstr(xml, "<integer>-") != nullptr;
    plist_to_xml_free(xml);
    return negative;
}

// An unsigned value above the signed range can only be made by the library's own reader.
plist_t newUnsignedNode(uint64_t u) {
    // The longest 64-bit number has 20 digits, which makes 68 characters and the closing NUL, well
    // within the buffer.
    char xml[128];
    std::snprintf(xml, sizeof xml, "<plist version=\"1.0\"><integer>%llu</integer></plist>",
                  static_cast<unsigned long long>(u));
    plist_t node = nullptr;
    plist_from_xml(xml, static_cast<uint32_t>(std::strlen(xml)), &node);
    // Falls back to the ordinary constructor, so that a parse that yields nothing does not put a
    // null node into the tree.
    return node ? node : plist_new_uint(u);
}

// The bytes 0x01 0x02 give 1 * 256 + 2 = 258. Callers keep n at 8 or less, since more would push
// the first bytes out of the result, and make sure that the n bytes lie inside the buffer.
uint64_t bigEndian(const uint8_t* p, std::size_t n) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The system library asserts (ending the process) on a dictionary key holding U+0000, so
// binary lists are walked first and such a key refused. Anything this walk cannot make sense
// of is left to the library, which refuses damaged lists on its own.
std::string binaryKeyProblem(const uint8_t* data, std::size_t size) {
    constexpr std::size_t kTrailer = 32;
    // The trailer is read from the end, so the file must hold at least the 8-byte header and the
    // 32-byte trailer. An empty result means only that no such key was found, not that the list is
    // sound.
    if (size < 8 + kTrailer || std::memcmp(data, "bplist00", 8) != 0) return {};
    const uint8_t* trailer = data + size - kTrailer;
    const std::size_t offsetSize = trailer[6], refSize = trailer[7];
    const uint64_t count = bigEndian(trailer + 8, 8), tableAt = bigEndian(trailer + 24, 8);
    const std::size_t body = size - kTrailer;
    // Dividing the space left avoids the overflow that count * offsetSize could have with a huge
    // count. With 100 bytes left and 2-byte offsets, a count above 50 stops the walk. Afterwards
    // offsetOf can read the entry of any object below count.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || tableAt >= body ||
        count > (body - tableAt) / offsetSize)
        return {};
    auto offsetOf = [&](uint64_t object) -> uint64_t {
        return bigEndian(data + tableAt + object * offsetSize, offsetSize);
    };
    // The length of the object at `at` (its marker's low nibble, or the integer after it) and
    // where its contents begin; false when it runs past the end.
    auto lengthOf = [&](uint64_t at, uint64_t& length, uint64_t& start) {
        if (at >= tableAt) return false;
        length = data[at] & 0x0f;
        start = at + 1;
        if (length != 0x0f) return true;
        if (start >= tableAt || (data[start] >> 4) != 0x1) return false;
        // The low nibble of the integer's marker is a power of two. For the bytes 0x5f 0x10 0x14
        // it is 0, so n is 1, the length is 20 and the contents start three bytes after the
        // object.
        const std::size_t n = std::size_t(1) << (data[start] & 0x0f);
        if (n > 8 || start + 1 + n > tableAt) return false;
        length = bigEndian(data + start + 1, n);
        start += 1 + n;
        return true;
    };
    for (uint64_t object = 0; object < count; ++object) {
        const uint64_t at = offsetOf(object);
        uint64_t keys = 0, refs = 0;
        // Looks only at dictionaries; their length counts pairs, and refs is where their
        // references begin.
        if (at >= tableAt || (data[at] >> 4) != 0xd || !lengthOf(at, keys, refs)) continue;
        // Only the key references need to fit, as they come before those of the values and the
        // values are not looked at.
        if (keys > (tableAt - refs) / refSize) continue;
        for (uint64_t k = 0; k < keys; ++k) {
            const uint64_t ref = bigEndian(data + refs + k * refSize, refSize);
            // The reference comes from the file and must be below count before offsetOf may use
            // it.
            if (ref >= count) continue;
            const uint64_t keyAt = offsetOf(ref);
            uint64_t length = 0, start = 0;
            if (keyAt >= tableAt || !lengthOf(keyAt, length, start)) continue;
            const int type = data[keyAt] >> 4;
            const uint64_t unit = type == 0x6 ? 2 : 1; // UTF-16 or one-byte text
            // The length counts characters of one byte or units of two, so the space left is
            // divided by the unit before the loop reads anything.
            if ((type != 0x5 && type != 0x6 && type != 0x7) || length > (tableAt - start) / unit) continue;
            for (uint64_t i = 0; i < length; ++i) {
                const uint8_t* c = data + start + i * unit;
                // In two-byte text one zero byte is normal: "A" is 0x00 0x41. Only a unit with
                // both bytes zero is a NUL.
                if (c[0] == 0 && (unit == 1 || c[1] == 0)) return "a dictionary key holds a NUL character";
            }
        }
    }
    return {};
}

// Hand-written and exported XML may start with a byte-order mark and write an empty key as
// <key/>, which the library refuses; both are normalised here. Comments and CDATA sections
// are copied untouched so that their text is never rewritten.
std::string normalisedXml(const uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.starts_with("\xEF\xBB\xBF")) in.remove_prefix(3);
    // Almost every tag is copied as it is, so the text is copied in runs between the rare
    // places that change: a level file has tens of thousands of tags.
    std::string out;
    // Only a first estimate: each <key/> grows from 6 to 11 characters, and the string makes more
    // room when that is needed.
    out.reserve(in.size());
    std::size_t copied = 0; // in[copied, i) is still to be copied
    // The search position runs ahead of copied; the text between them waits to be appended in one
    // run.
    std::size_t i = 0;
    // The byte after '<' tells the rare tags from the rest before any longer comparison.
    const auto at = [&](std::size_t k) { return k < in.size() ? in[k] : '\0'; };
    while (true) {
        const std::size_t lt = in.find('<', i);
        if (lt == std::string_view::npos) break;
        const char next = at(lt + 1);
        if (next == '!') {
            const std::string_view tag = in.substr(lt);
            const char* closer = tag.starts_with("<!--")        ? "-->"
                                 : tag.starts_with("<![CDATA[") ? "]]>"
                                                                : nullptr;
            if (closer) {
                const std::size_t end = in.find(closer, lt);
                // Both closers are three characters long, hence the 3. A section that never ends
                // takes the rest of the text with it, which is then copied unchanged for the
                // library to judge.
                i = end == std::string_view::npos ? in.size() : end + 3;
                continue;
            }
        } else if (next == 'k' && at(lt + 2) == 'e' && at(lt + 3) == 'y') {
            // Skips white space so that <key /> is found as well. A longer name such as <keys/>
            // stops at the "s" and is left alone.
            std::size_t j = lt + 4;
            while (j < in.size() && (in[j] == ' ' || in[j] == '\t' || in[j] == '\n' || in[j] == '\r'))
                ++j;
            if (at(j) == '/' && at(j + 1) == '>') {
                // For "a<key />b" lt is 1 and j is 6: "a" and the full tag are appended and copied
                // becomes 8, so the last append adds only "b".
                out.append(in.substr(copied, lt - copied));
                out += "<key></key>";
                copied = i = j + 2;
                continue;
            }
        }
        // Nothing changes at this tag, so only the search moves on and the text stays in the
        // pending run.
        i = lt + 1;
    }
    out.append(in.substr(copied));
    return out;
}

// Whatever does not start with the binary header counts as XML, including input shorter than 8
// bytes; plain junk is therefore refused by the XML reader.
bool looksLikeXml(const uint8_t* data, std::size_t size) {
    return !(size >= 8 && std::memcmp(data, "bplist00", 8) == 0);
}

// Converts a node and, by recursion, all below it. The value is stored in out only once it is
// complete, and the first failing child ends the whole conversion with its reason in error. The
// root has depth 0, so the check refuses a node with more than 256 containers around it.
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
        // Negative integers are stored as their two's complement; only the way the library
        // writes the node tells them from unsigned values above the signed range.
        out = u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) && !writtenAsNegative(node)
                  ? Value::unsignedInteger(u)
                  : Value(static_cast<long long>(static_cast<int64_t>(u)));
        return true;
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        // Value receives a plain integer, so the tree no longer tells a UID from a number.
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
        // The pointer belongs to the node, so the text is copied before the tree is freed.
        // Building by length keeps zero bytes inside the text.
        out = Value(std::string(s ? s : "", s ? static_cast<std::size_t>(len) : 0));
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // With sec 0 and usec 500000 the result is 978307200.5, half a second into 2001.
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
        // The library allocates each key for the caller, so every way out of a pass frees it,
        // while the item stays part of the node. A null item marks the end. After a failed child
        // the loop ends normally, so that the iterator is freed before returning.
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

// Declared ahead because fromMap and fromValue call each other for nested containers.
plist_t fromValue(const Value& v);

// The dictionary takes over each child node it is given, so the caller frees only the returned
// root. The same holds for the arrays built in fromValue.
plist_t fromMap(const ValueMap& map) {
    plist_t dict = plist_new_dict();
    for (const auto& [key, item] : map)
        plist_dict_set_item(dict, key.c_str(), fromValue(item));
    return dict;
}

plist_t fromValue(const Value& v) {
    switch (v.getType()) {
    case Value::Type::NONE:
        return plist_new_string(""); // property lists have no null
    case Value::Type::INTEGER:
        if (v.isUnsigned()) return newUnsignedNode(v.asUint64());
        return plist_new_uint(static_cast<uint64_t>(v.asInt64()));
    case Value::Type::DOUBLE:
        return plist_new_real(v.asDouble());
    case Value::Type::BOOLEAN:
        return plist_new_bool(v.asBool() ? 1 : 0);
    case Value::Type::STRING:
        return plist_new_string(v.asString().c_str());
    case Value::Type::DATE: {
        double t = v.asDate() - kAppleEpochOffset;
        // Rounding down keeps the fraction positive for dates before 2001: -0.25 splits into -1
        // second and 750000 microseconds, which toValue adds up to -0.25 again.
        double whole = std::floor(t);
        // libplist takes the seconds as a 32-bit number. A date beyond that range goes to its
        // nearest end, because converting a double that does not fit is undefined.
        double clamped = std::fmax(std::fmin(whole, std::numeric_limits<int32_t>::max()),
                                   std::numeric_limits<int32_t>::min());
        auto usec = static_cast<int32_t>(std::lround((t - whole) * 1e6));
        // A fraction such as 0.9999997 rounds to 1000000, a full second; it is held at the last
        // microsecond instead.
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
    case Value::Type::MAP:
        return fromMap(v.asValueMap());
    }
    // Reached only when the type is none of those listed; the caller still gets a node it can put
    // into a container.
    return plist_new_string("");
}

// Copies the text, because the buffer belongs to the library and must go back through its own free
// function. The node stays with the caller, whose temporary NodePtr frees the tree once the call
// is over. No text from the library gives an empty string.
std::string libraryXml(const NodePtr& node) {
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node.get(), &xml, &len);
    std::string out(xml ? xml : "", xml ? len : 0);
    plist_to_xml_free(xml);
    return out;
}

} // namespace

// Null or empty input skips the plain reader and gets its error from parseWithLibrary.
ParseResult parse(const uint8_t* data, std::size_t size) {
    if (data && size > 0 && looksLikeXml(data, size)) {
        if (std::optional<Value> plain = readPlainXml(data, size)) {
            ParseResult r;
            r.ok = true;
            r.root = std::move(*plain);
            return r;
        }
    }
    return parseWithLibrary(data, size);
}

ParseResult parseWithLibrary(const uint8_t* data, std::size_t size) {
    ParseResult r;
    if (!data || size == 0) {
        r.error = "file is empty";
        return r;
    }
    // The library takes 32-bit lengths, and a cast would cut a larger size down: 4294967306 bytes
    // would be read as 10.
    if (size > std::numeric_limits<uint32_t>::max()) {
        r.error = "file is too large";
        return r;
    }
    plist_t root = nullptr;
    if (looksLikeXml(data, size)) {
        const std::string xml = normalisedXml(data, size);
        // A file that holds nothing but a byte-order mark is empty once the mark is removed.
        if (xml.empty()) {
            r.error = "file is empty";
            return r;
        }
        plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    } else {
        r.error = binaryKeyProblem(data, size);
        if (!r.error.empty()) return r;
        plist_from_bin(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
    }
    // Takes the tree at once, so that each return below frees it; a null root is simply not freed.
    NodePtr owner(root);
    if (!root) {
        r.error = plist_is_binary(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size))
                      ? "damaged binary property list"
                      : "not a well-formed XML property list";
        return r;
    }
    r.ok = toValue(root, r.root, 0, r.error);
    // A failed parse leaves an empty root, whatever the conversion had reached.
    if (!r.ok) r.root = Value();
    return r;
}

// A read failure passes its reason on unchanged. An empty file reads successfully and is refused
// by parse.
ParseResult parseFile(const std::string& fullPath) {
    fileread::Result read = fileread::readAll(fullPath);
    if (!read.ok) {
        ParseResult r;
        r.error = read.error;
        return r;
    }
    return parse(read.bytes.data(), read.bytes.size());
}

std::string toXml(const Value& root) {
    std::string out;
    // When the plain writer declines, whatever it has put into out is dropped and the library
    // writes the whole tree from the start.
    return writePlainXml(root, out) ? out : toXmlWithLibrary(root);
}

// Works on the map directly, so the caller need not wrap it in a Value first.
std::string toXml(const ValueMap& root) {
    std::string out;
    return writePlainXml(root, out) ? out : libraryXml(NodePtr(fromMap(root)));
}

// Goes to the library without trying the plain writer.
std::string toXmlWithLibrary(const Value& root) {
    return libraryXml(NodePtr(fromValue(root)));
}

} // namespace engine::plist
