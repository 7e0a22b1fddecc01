#pragma once
// Small helpers for the element-kind tests: a configuration section of the test's own, and
// the picture file a node shows.
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace playtest {

// Replaces the configuration with one section holding `values` (none: no section at all, as a
// configuration without the kind's entry), written into the per-test folder `dir` that
// PlayTest puts first on the search paths. The game state is rebuilt to read it.
inline void writeConfigSection(const std::string& dir, const char* section,
                               const std::vector<std::pair<const char*, float>>& values) {
    engine::ValueMap root;
    if (!values.empty()) {
        engine::ValueMap entries;
        for (const auto& [key, value] : values)
            entries[key] = engine::Value(value);
        root[section] = engine::Value(entries);
    }
    ASSERT_TRUE(
        engine::FileUtils::getInstance()->writeValueMapToFile(root, dir + "levels/res/plists/config.plist"));
    GameManager::resetSharedForTests();
}

// The same with one key (no value: no section).
inline void writeConfigValue(const std::string& dir, const char* section, const char* key,
                             std::optional<float> value) {
    writeConfigSection(dir, section,
                       value ? std::vector<std::pair<const char*, float>>{{key, *value}}
                             : std::vector<std::pair<const char*, float>>{});
}

// The file of the picture `n` shows; empty when it is not a sprite with a texture.
inline std::string pictureFile(engine::Node* n) {
    auto* s = dynamic_cast<engine::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->getPath() : "";
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace playtest
