// Level progress and diamonds: every change is written to the save at once.
#include "game/GameManager.h"

#include "engine/base/Log.h"
#include "game/GameFiles.h"
#include "game/PlayerFile.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Answer of getStatusForLevel for a name with no entry, kept apart from "closed", which stands for
// an entry without a status. getIndexLastWorldOpen treats both as locked.
const std::string kUnknown = "unknown";

// Entries are read leniently: a save edited by hand or written by an older version may hold
// numbers as text or lack keys, and must never stop the game.
std::string entryName(const Value& entry) {
    return entry.asValueMap().at("name").asString();
}

// A level without a status has never been opened.
std::string entryStatus(const Value& entry) {
    const Value& s = entry.asValueMap().at("status");
    return s.isNull() ? "closed" : s.asString();
}

// Every level holds three diamonds; a stored count outside 0..3 (a hand-edited or damaged
// save) reads as the nearest count it can mean, so sums and totals stay in range.
int entryValue(const Value& entry) {
    return std::clamp(entry.asValueMap().at("value").asInt(), 0, 3);
}

// The number is padded to two digits to match the names getLevelName builds: world 3 gives "W03",
// which is found inside "W03 L07". The padding also keeps world 1 ("W01") from matching a name
// such as "W10 L01".
std::string worldTag(int worldNumber) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "W%02d", worldNumber);
    return buf;
}

} // namespace

// Null when the save has no "levels" key or holds something other than an array there. The callers
// take null as a save with no levels.
ValueVector* GameManager::levels() {
    Value* arr = _levelsProgressMap.find("levels");
    return arr && arr->getType() == Value::Type::VECTOR ? &arr->asValueVector() : nullptr;
}

const ValueVector* GameManager::levels() const {
    const Value* arr = _levelsProgressMap.find("levels");
    return arr && arr->getType() == Value::Type::VECTOR ? &arr->asValueVector() : nullptr;
}

// Gives the first entry with that name, through the name index. The totals below walk the array
// instead, because they need more than one entry.
const Value* GameManager::levelEntry(const std::string& name) const {
    const ValueVector* all = levels();
    return all ? _levelEntries.find(*all, name) : nullptr;
}

Value* GameManager::levelEntry(const std::string& name) {
    ValueVector* all = levels();
    return all ? _levelEntries.find(*all, name) : nullptr;
}

void GameManager::saveLevelsProgressMap() {
    playerfile::save(_levelsProgressMap, gamefiles::kLevelsSaveFile);
}

std::string GameManager::getStatusForLevel(const std::string& name) const {
    const Value* e = levelEntry(name);
    return e ? entryStatus(*e) : kUnknown;
}

// Progress only moves forward here: "complete" is written over any status, "open" only over
// "closed", and other statuses are ignored, so replaying a finished level does not reopen it. An
// empty name returns before the save; a name that matches nothing still writes the file.
void GameManager::setStatusForLevel(const std::string& name, const std::string& status, int value) {
    if (name.empty()) return;
    if (ValueVector* all = levels()) {
        for (Value& e : *all) {
            // Goes on after a match, so entries that share a name are all updated.
            if (e.getType() != Value::Type::MAP || entryName(e) != name) continue;
            ValueMap& m = e.asValueMap();
            const std::string stored = entryStatus(e);
            if (status == "complete" || (status == "open" && stored == "closed"))
                m.insert("status", Value(status));
            const int storedValue = entryValue(e);
            // The count can only rise and is capped at three: with 2 stored, a value of 1 changes
            // nothing and a value of 5 stores 3.
            if (value > storedValue) m.insert("value", Value(std::min(value, 3)));
        }
    }
    saveLevelsProgressMap();
}

float GameManager::getValueFromLevel(const std::string& name) const {
    const Value* e = levelEntry(name);
    return e ? static_cast<float>(entryValue(*e)) : 0;
}

int GameManager::getSumValues() const {
    int sum = 0;
    if (const ValueVector* all = levels()) {
        for (const Value& e : *all)
            sum += entryValue(e);
    }
    return sum;
}

// A level belongs to the world when its name contains the tag, so the array order does not matter.
int GameManager::getCountCollectDiamondsInWorld(int worldNumber) const {
    const std::string tag = worldTag(worldNumber);
    int sum = 0;
    if (const ValueVector* all = levels()) {
        for (const Value& e : *all) {
            const std::string name = entryName(e);
            if (name.find(tag) == std::string::npos) continue;
            const int value = entryValue(e);
            logf(LogLevel::Debug, "name = %s   value = %d", name.c_str(), value);
            sum += value;
        }
    }
    return sum;
}

// One unfinished level is enough to answer false. With no entry for the world, or no level array,
// nothing contradicts it and the answer is true.
bool GameManager::isWorldComplete(int worldNumber) const {
    const std::string tag = worldTag(worldNumber);
    if (const ValueVector* all = levels()) {
        for (const Value& e : *all) {
            if (entryName(e).find(tag) != std::string::npos && entryStatus(e) != "complete") {
                return false;
            }
        }
    }
    return true;
}

bool GameManager::isAllLevelsIsComplete(bool withAllDiamonds) const {
    if (const ValueVector* all = levels()) {
        for (const Value& e : *all) {
            if (e.getType() != Value::Type::MAP) continue; // not a level
            if (entryStatus(e) != "complete") return false;
            if (withAllDiamonds && entryValue(e) != 3) return false;
        }
    }
    return true;
}

// Zero-based, and a world is judged by its first level alone. With "W01 L01" and "W02 L01" open
// and "W03 L01" closed, the loop stops at n = 3 and returns 1. A closed first world also gives 0.
int GameManager::getIndexLastWorldOpen() const {
    int result = 0;
    for (int n = 1; n <= 5; ++n) {
        const std::string status = getStatusForLevel(getLevelName(n, 1));
        if (status == "closed" || status == kUnknown) return result;
        result = n - 1;
    }
    return result;
}

// Takes numbers counted from one: (2, 5) gives "W02 L05". The save's entries are looked up by this
// text, so changing the format would orphan stored progress.
std::string GameManager::getLevelName(int worldNumber, int levelNumber) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "W%02d L%02d", worldNumber, levelNumber);
    return buf;
}

// The current indexes count from zero, hence the added ones.
std::string GameManager::getCurrentLevelName() {
    return getLevelName(_currentWorldIndex + 1, _currentLevelIndex + 1);
}

// From world index 0 and level index 9, 9 + 2 exceeds 10, so the answer is the first level of the
// next world, "W02 L01". After the tenth level of world five it is empty, a name setStatusForLevel
// ignores.
std::string GameManager::getNextLevelName() const {
    if (_currentLevelIndex + 2 <= 10) return getLevelName(_currentWorldIndex + 1, _currentLevelIndex + 2);
    if (_currentWorldIndex + 2 <= 5) return getLevelName(_currentWorldIndex + 2, 1);
    return {};
}

// Steps through level indexes 0 to 9, then wraps to 0 in the next world. In the last world the
// index is capped, so play wraps to that world's first level and the music is left alone.
void GameManager::goNextLevelIndex() {
    _currentLevelIndex += 1;
    if (_currentLevelIndex <= 9) return;
    _currentLevelIndex = 0;
    const int world = std::min(_currentWorldIndex + 1, kLastWorldIndex);
    // Has to be worked out before the assignment below, which would make the two equal.
    const bool changed = world != _currentWorldIndex;
    _currentWorldIndex = world;
    if (changed) {
        setCurrentWorldIndex(world);
        restartGameMusic();
    }
}

// Writes "open" over whatever status stands, "complete" included, without the forward-only rule of
// setStatusForLevel. Diamond counts stay as they are.
void GameManager::unlockAllLevels() {
    if (ValueVector* all = levels()) {
        for (Value& e : *all) {
            if (e.getType() == Value::Type::MAP) e.asValueMap().insert("status", Value("open"));
        }
    }
    saveLevelsProgressMap();
}
