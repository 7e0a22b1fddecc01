#include "game/LevelEntryIndex.h"

using namespace engine;

namespace {

// Only a dictionary with a name is a level's entry. Names are read leniently, as everywhere
// in the save: a name stored as a number still names its level.
const Value* nameOf(const Value& entry) {
    return entry.getType() == Value::Type::MAP ? entry.asValueMap().find("name") : nullptr;
}

bool isEntryFor(const Value& entry, const std::string& name) {
    const Value* n = nameOf(entry);
    if (!n) return false;
    const std::string* text = n->stringIf();
    return text ? *text == name : n->asString() == name;
}

} // namespace

void LevelEntryIndex::rebuild(const ValueVector& levels) const {
    _slots.clear();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (const Value* n = nameOf(levels[i])) _slots.emplace(n->asString(), i);
    }
    _indexed = levels.data();
    _indexedSize = levels.size();
}

const Value* LevelEntryIndex::find(const ValueVector& levels, const std::string& name) const {
    if (levels.data() != _indexed || levels.size() != _indexedSize) rebuild(levels);
    if (auto it = _slots.find(name);
        it != _slots.end() && it->second < levels.size() && isEntryFor(levels[it->second], name)) {
        return &levels[it->second];
    }
    // Not indexed, or the entries changed in place since: the slow way, and a fresh index.
    for (const Value& e : levels) {
        if (!isEntryFor(e, name)) continue;
        rebuild(levels);
        return &e;
    }
    return nullptr;
}

Value* LevelEntryIndex::find(ValueVector& levels, const std::string& name) const {
    return const_cast<Value*>(find(static_cast<const ValueVector&>(levels), name));
}
