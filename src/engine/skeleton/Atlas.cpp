/*
 * Reads atlas text line by line into pages and regions. A line without a colon is a name: of a
 * page at the start or after a blank line, otherwise of a region. A line with a colon sets a value
 * on the open region or, until the page has its first region, on the page. The first bad value
 * ends the parse, and the error carries its line number.
 */
#include "engine/skeleton/Atlas.h"

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

std::string trim(const std::string& s) {
    // Carriage returns count as white space, so text with Windows line endings reads the same.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// "a, b, c" -> the trimmed parts.
std::vector<std::string> splitValues(const std::string& value) {
    std::vector<std::string> out;
    std::stringstream in(value);
    std::string part;
    // An empty value gives no parts, while "1,,2" gives an empty middle part, which toInt then
    // refuses.
    while (std::getline(in, part, ','))
        out.push_back(trim(part));
    return out;
}

bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Text left after the digits, as in "12px" or "1.5", is refused. The range check comes before
    // the cast, so a number too large for an int cannot be cut short.
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Reads `count` integers from `value` into `outs`; false when any is missing or not a number.
bool ints(const std::string& value, std::initializer_list<int*> outs) {
    std::vector<std::string> parts = splitValues(value);
    // Extra parts are ignored. Numbers before a bad one have already been stored, which does no
    // harm because parse then drops the whole atlas.
    if (parts.size() < outs.size()) return false;
    size_t i = 0;
    for (int* out : outs)
        if (!toInt(parts[i++], *out)) return false;
    return true;
}

bool readPageKey(AtlasPage& page, const std::string& key, const std::string& value) {
    if (key == "size") return ints(value, {&page.width, &page.height});
    if (key == "format") page.format = value;
    if (key == "filter") {
        std::vector<std::string> parts = splitValues(value);
        if (!parts.empty()) page.minFilter = parts[0];
        // A single filter name serves for both directions.
        page.magFilter = parts.size() > 1 ? parts[1] : page.minFilter;
    }
    if (key == "repeat") page.repeat = value;
    return true;
}

bool readRegionKey(AtlasRegion& r, const std::string& key, const std::string& value, bool& sawOrig) {
    if (key == "rotate") {
        r.rotate = value == "true" || value == "90";
        return true;
    }
    if (key == "xy") return ints(value, {&r.x, &r.y});
    if (key == "size") return ints(value, {&r.width, &r.height});
    if (key == "bounds") return ints(value, {&r.x, &r.y, &r.width, &r.height});
    if (key == "orig") {
        // Tells finishRegion to keep the original size read here.
        sawOrig = true;
        return ints(value, {&r.originalWidth, &r.originalHeight});
    }
    if (key == "offset") return ints(value, {&r.offsetX, &r.offsetY});
    if (key == "offsets") {
        sawOrig = true;
        return ints(value, {&r.offsetX, &r.offsetY, &r.originalWidth, &r.originalHeight});
    }
    if (key == "index") return ints(value, {&r.index});
    return true;
}

} // namespace

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    // With duplicate names the first region wins. The pointer leads into `regions`, so it holds
    // only while that vector is unchanged.
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<Atlas> Atlas::parse(const std::string& text, std::string* error) {
    auto fail = [&](int line, const std::string& why) -> std::optional<Atlas> {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    Atlas atlas;
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool expectPage = true; // at the start and after a blank line
    bool sawOrig = false;
    bool regionOpen = false; // the last region still takes key lines
    // Runs when the next name or the end of the text shows that a region has all its keys. Only
    // then is it known that no original size was given, and the packed size is used: a 30 x 20
    // region gets 30 x 20. Calling it with no open region does nothing.
    auto finishRegion = [&] {
        if (!regionOpen) return;
        regionOpen = false;
        AtlasRegion& r = atlas.regions.back();
        if (!sawOrig) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        sawOrig = false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            continue;
        }
        size_t colon = line.find(':');
        if (expectPage && colon == std::string::npos) {
            // Closing the region here sends the following key lines to the new page.
            finishRegion();
            AtlasPage page;
            page.name = line;
            atlas.pages.push_back(page);
            expectPage = false;
            continue;
        }
        // A key line after a blank line also ends the wait for a page, so the next name is a
        // region.
        expectPage = false;
        if (atlas.pages.empty()) return fail(lineNo, "a key before the first page name");
        if (colon == std::string::npos) {
            finishRegion();
            regionOpen = true;
            AtlasRegion r;
            r.name = line;
            r.page = static_cast<int>(atlas.pages.size()) - 1;
            atlas.regions.push_back(r);
            continue;
        }
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        bool ok = regionOpen ? readRegionKey(atlas.regions.back(), key, value, sawOrig)
                             : readPageKey(atlas.pages.back(), key, value);
        if (!ok) return fail(lineNo, "bad value for '" + key + "': " + value);
    }
    finishRegion();
    if (atlas.pages.empty()) return fail(lineNo, "no page");
    // toInt accepts minus signs because offsets and indices may be negative, so sizes are checked
    // here. The line reported is the last one read.
    for (const AtlasRegion& r : atlas.regions)
        if (r.width < 0 || r.height < 0) return fail(lineNo, "region '" + r.name + "' has a negative size");
    return atlas;
}

} // namespace engine
