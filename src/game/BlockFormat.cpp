#include "game/BlockFormat.h"

#include <algorithm>
#include <cstdio>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace blockformat {

namespace {

const char* const kPointKeys[] = {"x1", "y1", "x2", "y2"};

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

std::vector<BlockRecord> readRecords(const ValueVector& elements, bool mirrored) {
    std::vector<BlockRecord> out;
    out.reserve(elements.size());
    for (const Value& e : elements) {
        if (e.getType() != Value::Type::MAP) continue;
        const ValueMap& m = e.asValueMap();
        const Value* name = m.find("name");
        int coords[4];
        bool complete = name != nullptr;
        for (int i = 0; complete && i < 4; ++i) {
            const Value* v = m.find(kPointKeys[i]);
            complete = v != nullptr;
            if (v) coords[i] = v->asInt();
        }
        if (!complete) continue;
        if (mirrored) {
            coords[0] = kBlockWidth - coords[0];
            coords[2] = kBlockWidth - coords[2];
        }
        if (coords[0] == coords[2] && coords[1] == coords[3]) continue;
        out.push_back({name->asString(),
                       engine::Vec2(static_cast<float>(coords[0]), static_cast<float>(coords[1])),
                       engine::Vec2(static_cast<float>(coords[2]), static_cast<float>(coords[3]))});
    }
    return out;
}

engine::Size blockSize(const ValueVector& elements) {
    int width = 0, height = 0;
    for (const Value& e : elements) {
        const ValueMap& m = e.asValueMap();
        if (m.at("name").asString() != "rect") continue;
        width = std::max(width, std::max(m.at("x1").asInt(), m.at("x2").asInt()));
        height = std::max(height, std::max(m.at("y1").asInt(), m.at("y2").asInt()));
    }
    return {static_cast<float>(width), static_cast<float>(height)};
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
