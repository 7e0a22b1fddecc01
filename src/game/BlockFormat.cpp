#include "game/BlockFormat.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace blockformat {

namespace {

const char* const kPointKeys[] = {"x1", "y1", "x2", "y2"};

// A record's name and coordinates (in kPointKeys order; null when absent), found in one look
// through its few entries rather than one search per key.
struct Fields {
    const Value* name = nullptr;
    const Value* point[4] = {};
};

Fields fieldsOf(const ValueMap& m) {
    Fields f;
    for (const auto& [key, value] : m) {
        if (key == "name") {
            f.name = &value;
        } else if (key.size() == 2 && (key[0] == 'x' || key[0] == 'y') && (key[1] == '1' || key[1] == '2')) {
            f.point[(key[1] - '1') * 2 + (key[0] == 'y' ? 1 : 0)] = &value;
        }
    }
    return f;
}

// Nearly every coordinate a file holds is a short run of digits, maybe signed: those are read
// here in one pass instead of three parses (number check, range check, whole value). They fit
// an int and mean the same whole number to strtod and strtoll, so nothing read changes;
// anything else (spaces, "+", decimals, long numbers, non-strings) goes the general way.
std::optional<int> plainWhole(const Value& v) {
    const std::string* s = v.stringIf();
    if (!s || s->empty() || s->size() > 10) return std::nullopt;
    const char* p = s->data();
    const char* const end = p + s->size();
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == end || end - p > 9) return std::nullopt;
    int n = 0;
    for (; p != end; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        n = n * 10 + (*p - '0');
    }
    return negative ? -n : n;
}

// Numbers, and text that starts with one ("12", " -3", "12.7"), as the files store them.
bool isNumber(const Value& v) {
    if (v.isNumber()) return true;
    if (v.getType() != Value::Type::STRING) return false;
    const std::string& s = v.asString();
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end != s.c_str();
}

bool inRange(const Value& v) {
    if (const std::optional<int> n = plainWhole(v)) return std::abs(*n) <= kCoordinateLimit;
    return std::fabs(v.asDouble()) <= kCoordinateLimit;
}

int wholeOf(const Value& v) {
    if (const std::optional<int> n = plainWhole(v)) return *n;
    return v.asInt();
}

std::string formatWhole(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

} // namespace

const ValueVector* findBlockElements(const ValueMap& dataDict, const std::string& name) {
    const Value* blocks = dataDict.find("blocks");
    if (!blocks || blocks->getType() != Value::Type::VECTOR) return nullptr;
    for (const Value& block : blocks->asValueVector()) {
        if (block.getType() != Value::Type::MAP) continue;
        const ValueMap& b = block.asValueMap();
        const Value* n = b.find("name");
        if (!n || n->asString() != name) continue;
        const Value* elements = b.find("elements");
        return elements && elements->getType() == Value::Type::VECTOR ? &elements->asValueVector() : nullptr;
    }
    return nullptr;
}

namespace {

// readRecord of a record whose fields are found already; `isMap` is false for a record that
// is not a dictionary.
std::optional<BlockRecord> recordFrom(const Fields& fields, bool isMap, bool mirrored,
                                      const std::string& blockName, std::size_t index) {
    auto fault = [&](const char* what, const std::string& detail) {
        engine::logf(engine::LogLevel::Warning, "level \"%s\", record %zu: %s%s", blockName.c_str(),
                     index + 1, what, detail.c_str());
    };
    if (!isMap) {
        fault("not a dictionary; skipped", "");
        return std::nullopt;
    }
    const Value* name = fields.name;
    if (!name) {
        fault("has no \"name\"; skipped", "");
        return std::nullopt;
    }
    std::string kind = name->asString();
    int coords[4];
    for (int i = 0; i < 4; ++i) {
        const Value* v = fields.point[i];
        if (!v) {
            fault("has no ", std::string("\"") + kPointKeys[i] + "\" (" + kind + "); skipped");
            return std::nullopt;
        }
        if (const std::optional<int> whole = plainWhole(*v); whole && std::abs(*whole) <= kCoordinateLimit) {
            coords[i] = *whole;
            continue;
        }
        if (!isNumber(*v))
            fault("", std::string("\"") + kPointKeys[i] + "\" of " + kind + " is not a number; read as 0");
        const double d = v->asDouble();
        if (!(std::fabs(d) <= kCoordinateLimit)) {
            fault("", std::string("\"") + kPointKeys[i] + "\" of " + kind + " is " + v->asString() +
                          ", outside +-" + std::to_string(static_cast<long>(kCoordinateLimit)) + "; skipped");
            return std::nullopt;
        }
        coords[i] = v->asInt();
    }
    if (mirrored) {
        coords[0] = kBlockWidth - coords[0];
        coords[2] = kBlockWidth - coords[2];
    }
    if (coords[0] == coords[2] && coords[1] == coords[3]) return std::nullopt;
    return BlockRecord{std::move(kind),
                       engine::Vec2(static_cast<float>(coords[0]), static_cast<float>(coords[1])),
                       engine::Vec2(static_cast<float>(coords[2]), static_cast<float>(coords[3]))};
}

// What one record adds to blockSize: a "rect" within the limit widens and heightens it (a
// missing coordinate reads as 0).
void growSize(const Fields& fields, int& width, int& height) {
    const Value& name = fields.name ? *fields.name : Value::Null;
    const std::string* text = name.stringIf();
    if (text ? *text != "rect" : name.asString() != "rect") return;
    const Value* c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = fields.point[i] ? fields.point[i] : &Value::Null;
    if (!inRange(*c[0]) || !inRange(*c[1]) || !inRange(*c[2]) || !inRange(*c[3])) return;
    width = std::max(width, std::max(wholeOf(*c[0]), wholeOf(*c[2])));
    height = std::max(height, std::max(wholeOf(*c[1]), wholeOf(*c[3])));
}

bool isMap(const Value& e) {
    return e.getType() == Value::Type::MAP;
}

} // namespace

std::optional<BlockRecord> readRecord(const Value& e, bool mirrored, const std::string& blockName,
                                      std::size_t index) {
    return recordFrom(fieldsOf(e.asValueMap()), isMap(e), mirrored, blockName, index);
}

std::vector<BlockRecord> readRecords(const ValueVector& elements, bool mirrored,
                                     const std::string& blockName) {
    return readBlock(elements, mirrored, blockName).records;
}

engine::Size blockSize(const ValueVector& elements) {
    int width = 0, height = 0;
    for (const Value& e : elements)
        growSize(fieldsOf(e.asValueMap()), width, height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Block readBlock(const ValueVector& elements, bool mirrored, const std::string& blockName) {
    Block block;
    block.records.reserve(elements.size());
    int width = 0, height = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Fields fields = fieldsOf(elements[i].asValueMap());
        growSize(fields, width, height);
        if (auto r = recordFrom(fields, isMap(elements[i]), mirrored, blockName, i))
            block.records.push_back(std::move(*r));
    }
    block.size = {static_cast<float>(width), static_cast<float>(height)};
    return block;
}

ValueMap toDict(const BlockRecord& record) {
    ValueMap m;
    m.insert("x1", Value(formatWhole(record.p1.x)));
    m.insert("y1", Value(formatWhole(record.p1.y)));
    m.insert("x2", Value(formatWhole(record.p2.x)));
    m.insert("y2", Value(formatWhole(record.p2.y)));
    m.insert("name", Value(record.name));
    return m;
}

} // namespace blockformat
