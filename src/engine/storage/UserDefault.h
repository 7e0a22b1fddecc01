#pragma once
// The key-value settings store, kept as a property list "UserDefault.plist" in the
// writable directory. Setters change memory; flush() writes the file atomically. A damaged
// file is set aside and the last good copy used.
#include "engine/base/Value.h"

#include <string>

namespace engine {

class UserDefault {
  public:
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    void flush();

    // Forgets what was loaded so the next access reads the file again (tests, and after the
    // writable directory changed).
    void reload();
    std::string getFilePath() const;

  private:
    UserDefault() = default;
    void ensureLoaded();
    ValueMap _values;
    bool _loaded = false;
};

} // namespace engine
