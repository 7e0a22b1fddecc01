#pragma once
// The ways straight into a scene from the command line (--scene, --level, --world), for
// developers and scripted screenshots.
#include <optional>
#include <string>

namespace engine {
class Scene;
}

struct LevelChoice {
    int worldIndex; // 0-based
    int levelIndex; // 0-based
};

// "W01 L03", "W1L3", "1-3" or "1 3" (1-based world 1..4 and level 1..10); nothing otherwise.
std::optional<LevelChoice> parseLevelArgument(const std::string& text);

struct DeveloperStart {
    std::string scene;        // logo, worlds, levels, skins, play, editor or endless; empty for the splash
    std::string level;        // for play: "W01 L03", "1-3", ...
    std::optional<int> world; // 1-based, for worlds and levels
    bool dev = false;         // the developers' own scenes (editor, endless) may start
    std::string levelFile;    // levels are played from this dictionary instead of the shipped one
};

// The scene the command line asks for, or null for the normal start (the splash). Sets the
// current world and level when they are named. `error` says why a request was refused.
engine::Scene* developerStartScene(const DeveloperStart& start, std::string& error);
