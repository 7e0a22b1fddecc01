/*
 * Keeps the settings in one map in memory, filled from the file on the first access and written
 * back when flush() is called. Getters, setters, deletion and flush() each go through
 * ensureLoaded(), so callers need no set-up call. A change that is not followed by flush() is lost
 * with the process.
 */
#include "engine/storage/UserDefault.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/SafeLoad.h"

namespace engine {

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.plist";
}

void UserDefault::ensureLoaded() {
    if (_loaded) return;
    // Set whatever the read finds, so a missing file, which gives an empty map, is not looked for
    // again until reload().
    _loaded = true;
    _values = loadValueMapSafely(getFilePath()).map;
}

void UserDefault::reload() {
    _values.clear();
    _loaded = false;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    const Value* v = _values.find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    const Value* v = _values.find(key);
    return v ? v->asInt() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    const Value* v = _values.find(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    ensureLoaded();
    _values.insert(key, Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    _values.insert(key, Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    _values.insert(key, Value(value));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    _values.erase(key);
}

void UserDefault::flush() {
    // Without this, a flush() as the first call would write an empty map over the stored settings.
    ensureLoaded();
    FileUtils::getInstance()->writeValueMapToFile(_values, getFilePath());
}

} // namespace engine
