#include "engine/storage/PlistXmlReader.h"

#include <cstring>
#include <string>
#include <string_view>

namespace engine::plist {

namespace {

// Shallower than the general reader's limit, so anything near it is refused there, with
// the general reader's message.
constexpr int kMaxDepth = 200;

class Reader {
  public:
    Reader(const uint8_t* data, std::size_t size)
        : _p(reinterpret_cast<const char*>(data)), _end(_p + size) {}

    std::optional<Value> document() {
        // The prolog exactly as writers put it; any other wording is the library's to judge.
        skip("\xEF\xBB\xBF");
        if (!skip("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) skip("<?xml version=\"1.0\"?>");
        if (!skipMisc()) return std::nullopt;
        if (skip("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">")) {
            if (!skipMisc()) return std::nullopt;
        }
        if (!skip("<plist version=\"1.0\">") && !skip("<plist>")) return std::nullopt;
        if (!skipMisc()) return std::nullopt;
        Value root;
        if (!value(root, 0) || !skipMisc() || !skip("</plist>") || !skipMisc() || _p != _end)
            return std::nullopt;
        return root;
    }

  private:
    bool startsWith(std::string_view s) const {
        return std::size_t(_end - _p) >= s.size() && std::memcmp(_p, s.data(), s.size()) == 0;
    }
    bool skip(std::string_view s) {
        if (!startsWith(s)) return false;
        _p += s.size();
        return true;
    }
    // Whitespace and comments between elements; false for a comment left open or holding "--".
    bool skipMisc() {
        for (;;) {
            while (_p < _end && (*_p == ' ' || *_p == '\t' || *_p == '\n'))
                ++_p;
            if (!skip("<!--")) return true;
            for (;;) {
                if (_p >= _end) return false;
                if (skip("-->")) break;
                if (startsWith("--")) return false;
                ++_p;
            }
        }
    }

    bool value(Value& out, int depth) {
        if (depth > kMaxDepth) return false;
        if (skip("<string>")) {
            std::string s;
            if (!text(s, "</string>")) return false;
            out = Value(std::move(s));
            return true;
        }
        if (skip("<string/>")) {
            out = Value(std::string());
            return true;
        }
        if (skip("<dict>")) return dict(out, depth);
        if (skip("<dict/>")) {
            out = Value(ValueMap());
            return true;
        }
        if (skip("<array>")) return array(out, depth);
        if (skip("<array/>")) {
            out = Value(ValueVector());
            return true;
        }
        if (skip("<integer>")) return integer(out);
        if (skip("<true/>")) {
            out = Value(true);
            return true;
        }
        if (skip("<false/>")) {
            out = Value(false);
            return true;
        }
        return false;
    }

    bool dict(Value& out, int depth) {
        ValueMap map;
        for (;;) {
            if (!skipMisc()) return false;
            if (skip("</dict>")) break;
            std::string key;
            if (skip("<key>")) {
                if (!text(key, "</key>")) return false;
            } else if (!skip("<key/>")) {
                return false;
            }
            if (!skipMisc()) return false;
            Value item;
            // A repeated key is left to the general reader, whichever copy it keeps.
            if (!value(item, depth + 1) || map.contains(key)) return false;
            map.insert(key, std::move(item));
        }
        out = Value(std::move(map));
        return true;
    }

    bool array(Value& out, int depth) {
        ValueVector items;
        for (;;) {
            if (!skipMisc()) return false;
            if (skip("</array>")) break;
            Value item;
            if (!value(item, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
        return true;
    }

    // Up to 18 digits, no sign but a minus, no leading zero: nothing to round, overflow or
    // read in another base.
    bool integer(Value& out) {
        const bool negative = skip("-");
        const char* digits = _p;
        long long n = 0;
        while (_p < _end && *_p >= '0' && *_p <= '9' && _p - digits < 18)
            n = n * 10 + (*_p++ - '0');
        const std::ptrdiff_t count = _p - digits;
        if (count == 0 || (digits[0] == '0' && (count > 1 || negative))) return false;
        if (!skip("</integer>")) return false;
        out = Value(negative ? -n : n);
        return true;
    }

    // Character data up to `closer`, with the five named entities; no markup, no character
    // references, no carriage returns or control characters, and well-formed UTF-8 only.
    bool text(std::string& out, std::string_view closer) {
        const char* start = _p;
        for (;;) {
            if (_p >= _end) return false;
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '<') break;
            if (c == '&' || c == '>' || c < 0x20 || c >= 0x80) {
                // The rare characters take the slow path; the common run is copied at once.
                out.append(start, _p);
                if (!special(out)) return false;
                start = _p;
                continue;
            }
            ++_p;
        }
        out.append(start, _p);
        return skip(closer);
    }

    bool special(std::string& out) {
        const auto c = static_cast<unsigned char>(*_p);
        if (c == '&') {
            static const std::pair<std::string_view, char> kNamed[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            for (const auto& [name, ch] : kNamed) {
                if (skip(name)) {
                    out += ch;
                    return true;
                }
            }
            return false;
        }
        if (c == '>') {
            if (out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0) return false;
            out += *_p++;
            return true;
        }
        if (c == '\t' || c == '\n') {
            out += *_p++;
            return true;
        }
        if (c < 0x80) return false; // other control characters, carriage returns
        return utf8(out);
    }

    // One well-formed UTF-8 sequence (no overlong forms, surrogates or values past U+10FFFF).
    bool utf8(std::string& out) {
        const auto* u = reinterpret_cast<const unsigned char*>(_p);
        const std::size_t left = std::size_t(_end - _p);
        std::size_t n = 0;
        unsigned lo = 0x80, hi = 0xBF;
        if (u[0] >= 0xC2 && u[0] <= 0xDF) {
            n = 2;
        } else if (u[0] >= 0xE0 && u[0] <= 0xEF) {
            n = 3;
            if (u[0] == 0xE0) lo = 0xA0;
            if (u[0] == 0xED) hi = 0x9F;
        } else if (u[0] >= 0xF0 && u[0] <= 0xF4) {
            n = 4;
            if (u[0] == 0xF0) lo = 0x90;
            if (u[0] == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (left < n || u[1] < lo || u[1] > hi) return false;
        for (std::size_t i = 2; i < n; ++i)
            if (u[i] < 0x80 || u[i] > 0xBF) return false;
        out.append(_p, n);
        _p += n;
        return true;
    }

    const char* _p;
    const char* _end;
};

} // namespace

std::optional<Value> readPlainXml(const uint8_t* data, std::size_t size) {
    if (!data || size == 0) return std::nullopt;
    return Reader(data, size).document();
}

} // namespace engine::plist
