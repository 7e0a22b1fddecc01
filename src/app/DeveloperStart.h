#pragma once
// The developers' ways straight into a scene from the command line (--scene, --level).
#include <optional>
#include <string>

namespace engine {
class Scene;
}

struct LevelChoice {
    int worldIndex; // 0-based
    int levelIndex; // 0-based
};

// "W01 L03", "W1L3", "1-3" or "1 3" (1-based world 1..5 and level 1..10); nothing otherwise.
std::optional<LevelChoice> parseLevelArgument(const std::string& text);

// The scene the command line asks for, or null for the normal start (the splash). Sets the
// current world and level when a level is named. `error` says why a request was refused.
engine::Scene* developerStartScene(const std::string& scene, const std::string& level, std::string& error);
