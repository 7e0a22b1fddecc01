// How many times each level was tried, kept in its entry of the levels save.
#include "game/GameManager.h"

#include <algorithm>
#include <climits>

using namespace engine;

namespace {
const char* const kAttemptsKey = "attempts";

// A count stored by hand as text or below zero reads as what it can mean; never negative.
int storedAttempts(const Value& entry) {
    const Value* a = entry.asValueMap().find(kAttemptsKey);
    if (!a || a->isNull()) return 0;
    return std::max(0, a->asInt());
}
} // namespace

int GameManager::getAttemptsForLevel(const std::string& name) const {
    const Value* e = levelEntry(name);
    return e ? storedAttempts(*e) : 0;
}

int GameManager::addAttemptForLevel(const std::string& name, bool save) {
    Value* e = name.empty() ? nullptr : levelEntry(name);
    if (!e) return 0;
    const int count = storedAttempts(*e);
    const int next = count < INT_MAX ? count + 1 : count;
    e->asValueMap().insert(kAttemptsKey, Value(next));
    if (save) saveLevelsProgressMap();
    return next;
}
