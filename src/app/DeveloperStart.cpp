#include "app/DeveloperStart.h"

#include "game/GameManager.h"
#include "play/NewPlayInterfaceLayer.h"

#include <cctype>
#include <cstdio>
#include <vector>

std::optional<LevelChoice> parseLevelArgument(const std::string& text) {
    std::string digits;
    std::vector<int> numbers;
    auto flush = [&] {
        if (!digits.empty()) {
            numbers.push_back(digits.size() > 3 ? 1000 : std::stoi(digits));
            digits.clear();
        }
    };
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c == 'W' || c == 'w' || c == 'L' || c == 'l' || c == ' ' || c == '-') {
            flush();
        } else {
            return std::nullopt;
        }
    }
    flush();
    if (numbers.size() != 2) return std::nullopt;
    if (numbers[0] < 1 || numbers[0] > 5 || numbers[1] < 1 || numbers[1] > 10) return std::nullopt;
    return LevelChoice{numbers[0] - 1, numbers[1] - 1};
}

engine::Scene* developerStartScene(const std::string& scene, const std::string& level, std::string& error) {
    if (scene.empty() && level.empty()) return nullptr;
    if (!scene.empty() && scene != "play") {
        error = "unknown scene '" + scene + "' (known: play)";
        return nullptr;
    }
    GameManager* gm = GameManager::shared();
    if (!level.empty()) {
        auto choice = parseLevelArgument(level);
        if (!choice) {
            error = "--level wants a world and level such as \"W01 L02\" or 1-2, got '" + level + "'";
            return nullptr;
        }
        gm->setCurrentWorldIndex(choice->worldIndex);
        gm->setCurrentLevelIndex(choice->levelIndex);
    }
    return NewPlayInterfaceLayer::createScene();
}
