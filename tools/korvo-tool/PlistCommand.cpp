// korvo-tool plist FILE [--xml]: shows what a property list holds, as the game reads it.
#include "Commands.h"

#include "engine/storage/Plist.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace korvotool {

namespace {

using engine::Value;
using Json = nlohmann::ordered_json;

// Packs three bytes into 24 bits and cuts them into four 6-bit indices of the alphabet. Bytes
// absent at the end count as zero bits and their places become '='; empty input gives an empty
// string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        // A single last byte 0x4D gives indices 19 and 16 and then two pads, "TQ==".
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::string iso8601(double secondsSinceEpoch) {
    // Rounding down rather than toward zero keeps the fraction positive before 1970: -0.5 becomes
    // -1 and 0.5, printed as 1969-12-31T23:59:59.5Z.
    double whole = std::floor(secondsSinceEpoch);
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string out = buf;
    if (double frac = secondsSinceEpoch - whole; frac > 0) {
        char f[16];
        std::snprintf(f, sizeof f, "%.6f", frac);
        // Skips the leading zero, so 0.25 goes from ".250000" to ".25". The point stops the
        // trimming loop, and a fraction that prints as all zeros leaves only the point, which is
        // not added.
        std::string digits = f + 1; // ".dddddd"
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.size() > 1) out += digits;
    }
    return out + "Z";
}

// Calls itself for the items of arrays and maps. Dates and data become plain strings, so the JSON
// no longer tells them from text.
Json toJson(const Value& v) {
    switch (v.getType()) {
    case Value::Type::NONE:
        return nullptr;
    case Value::Type::INTEGER:
        // Keeps values above the signed 64-bit maximum from turning negative.
        if (v.isUnsigned()) return v.asUint64();
        return v.asInt64();
    case Value::Type::DOUBLE:
        return v.asDouble(); // not finite prints as null
    case Value::Type::BOOLEAN:
        return v.asBool();
    case Value::Type::STRING:
        return v.asString();
    case Value::Type::DATE:
        return iso8601(v.asDate());
    case Value::Type::DATA:
        return base64(v.asData());
    case Value::Type::VECTOR: {
        Json arr = Json::array();
        for (const Value& item : v.asValueVector())
            arr.push_back(toJson(item));
        return arr;
    }
    case Value::Type::MAP: {
        Json obj = Json::object();
        for (const auto& [key, item] : v.asValueMap())
            obj[key] = toJson(item);
        return obj;
    }
    }
    return nullptr;
}

} // namespace

int runPlist(const Args& args) {
    std::string file;
    bool xml = false;
    for (const std::string& a : args) {
        if (a == "--xml") {
            xml = true;
        } else if (file.empty() && (a.empty() || a[0] != '-' || a == "-")) {
            // Takes one name only; a second is a usage error. A lone "-" is accepted although it
            // starts with a dash, and an empty argument leaves file empty for the check after the
            // loop.
            file = a;
        } else {
            std::fprintf(stderr, "usage: korvo-tool plist FILE [--xml]\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: korvo-tool plist FILE [--xml]\n");
        return 2;
    }
    engine::plist::ParseResult r = engine::plist::parseFile(file);
    if (!r.ok) {
        std::fprintf(stderr, "korvo-tool plist: %s: %s\n", file.c_str(), r.error.c_str());
        return 1;
    }
    if (xml) {
        std::fputs(engine::plist::toXml(r.root).c_str(), stdout);
    } else {
        // Text that is not valid UTF-8 is shown with replacement characters rather than
        // producing a document no JSON reader accepts.
        std::string out = toJson(r.root).dump(2, ' ', false, Json::error_handler_t::replace);
        std::printf("%s\n", out.c_str());
    }
    // A failed flush, as on a full disk, gives exit code 1, so a script does not take cut-off
    // output for a whole document.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace korvotool
