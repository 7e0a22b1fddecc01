#pragma once
// Finds a level's entry in the levels save by its name without looking through all forty:
// the level grid alone asks for each level's status and diamonds on every visit.
//
// The index is a hint, never trusted blindly. The save can be replaced or edited in place
// through GameManager::getLevelsProgressMap(), so every hit is checked against the entry it
// points to, and a miss (or a stale hit) looks through the entries as before and rebuilds.
#include "engine/base/Value.h"

#include <string>
#include <unordered_map>

class LevelEntryIndex {
  public:
    // The first dictionary in `levels` whose "name" reads as `name`, or null. (After entries
    // were renamed in place to a name another holds, the one the index knew.)
    const engine::Value* find(const engine::ValueVector& levels, const std::string& name) const;
    engine::Value* find(engine::ValueVector& levels, const std::string& name) const;

  private:
    void rebuild(const engine::ValueVector& levels) const;
    mutable std::unordered_map<std::string, std::size_t> _slots;
    mutable const engine::Value* _indexed = nullptr; // the entries the slots were taken from
    mutable std::size_t _indexedSize = 0;
};
