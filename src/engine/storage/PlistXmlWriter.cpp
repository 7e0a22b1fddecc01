/*
 * Walks a Value tree once, depth first, appending XML to the caller's string. item picks the form
 * for each value and calls array or dict for containers, which call item again for their children
 * one level deeper. A false from any level stops the walk and comes straight back out of
 * writePlainXml, leaving unfinished text in the string, so the caller must check the result before
 * using it.
 */
#include "engine/storage/PlistXmlWriter.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace engine::plist {

namespace {

// The plain reader's limit: what is deeper is the library's to write and to refuse.
constexpr int kMaxDepth = 200;

constexpr std::string_view kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                     "<plist version=\"1.0\">\n";

class Writer {
  public:
    explicit Writer(std::string& out) : _out(out) {}

    // One of the two pointers must be set: with a null value, map is dereferenced unchecked. Text
    // already in the string is dropped first. The root starts at depth 0 and so has no tab,
    // although it sits inside the plist element.
    bool document(const Value* value, const ValueMap* map) {
        _out.clear();
        _out.append(kProlog);
        if (!(value ? item(*value, 0) : dict(*map, 0))) return false;
        _out.append("</plist>\n");
        return true;
    }

  private:
    void line(int depth, std::string_view s) {
        _out.append(std::size_t(depth), '\t');
        _out.append(s);
    }

    // The library escapes only these three; everything else is copied as it is, in runs
    // found by the C library rather than a comparison per character.
    bool text(const std::string& s) {
        // strcspn needs the terminator that c_str guarantees, and stops there when nothing is left
        // to escape. For "a<b" it copies "a", appends "&lt;", then copies "b" and ends at the
        // terminator.
        const char* p = s.c_str();
        const char* const end = p + s.size();
        for (;;) {
            const std::size_t run = std::strcspn(p, "&<>");
            _out.append(p, run);
            p += run;
            if (p == end) return true;
            // A stop at NUL before the end means the NUL belongs to the text itself.
            if (*p == '\0') return false; // the library would cut the text short here
            _out.append(*p == '&' ? "&amp;" : *p == '<' ? "&lt;" : "&gt;");
            ++p;
        }
    }

    bool item(const Value& v, int depth) {
        switch (v.getType()) {
        case Value::Type::NONE: // property lists have no null
            // An empty string comes out in this same form, so a null reads back as an empty
            // string.
            line(depth, "<string></string>\n");
            return true;
        case Value::Type::STRING:
            line(depth, "<string>");
            if (!text(*v.stringIf())) return false;
            _out.append("</string>\n");
            return true;
        case Value::Type::INTEGER: {
            if (v.isUnsigned()) return false;
            // The longest signed 64-bit number takes 20 characters with its minus, so to_chars
            // cannot run out of room and its error code needs no check.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, v.asInt64()).ptr;
            line(depth, "<integer>");
            _out.append(digits, end);
            _out.append("</integer>\n");
            return true;
        }
        case Value::Type::BOOLEAN:
            line(depth, v.asBool() ? "<true/>\n" : "<false/>\n");
            return true;
        case Value::Type::VECTOR:
            return array(v.asValueVector(), depth);
        case Value::Type::MAP:
            return dict(v.asValueMap(), depth);
        default:
            return false;
        }
    }

    bool array(const ValueVector& items, int depth) {
        // Containers at depths 0 to 200 are written and one at 201 is refused, which also bounds
        // the recursion.
        if (depth > kMaxDepth) return false;
        if (items.empty()) {
            line(depth, "<array/>\n");
            return true;
        }
        line(depth, "<array>\n");
        for (const Value& v : items)
            if (!item(v, depth + 1)) return false;
        line(depth, "</array>\n");
        return true;
    }

    bool dict(const ValueMap& map, int depth) {
        if (depth > kMaxDepth) return false;
        if (map.empty()) {
            line(depth, "<dict/>\n");
            return true;
        }
        line(depth, "<dict>\n");
        for (const auto& [key, v] : map) {
            line(depth + 1, "<key>");
            if (!text(key)) return false;
            _out.append("</key>\n");
            if (!item(v, depth + 1)) return false;
        }
        line(depth, "</dict>\n");
        return true;
    }

    std::string& _out;
};

} // namespace

bool writePlainXml(const Value& root, std::string& out) {
    return Writer(out).document(&root, nullptr);
}

bool writePlainXml(const ValueMap& root, std::string& out) {
    return Writer(out).document(nullptr, &root);
}

} // namespace engine::plist
