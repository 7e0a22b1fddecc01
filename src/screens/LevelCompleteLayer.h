#pragma once
// The level-complete screen: records the result (the level complete with its best diamonds,
// the next one opened), lands this run's diamonds on their three places, runs the gift track,
// announces a skin won on it, checks the achievements, and then offers the way on: the level
// grid, another try and the next level, or the one button into a newly opened world.
#include "screens/LevelCompleteLayout.h"
#include "screens/PopupLayer.h"

#include <string>

namespace bestrun {
struct Times;
}

namespace engine {
class Menu;
class Node;
} // namespace engine

class DiamondsForSurpriseLayer;
class RunTimesNode;

class LevelCompleteLayer : public PopupLayer {
  public:
    static constexpr float kLeaveFade = 0.3f;          // seconds
    static constexpr float kPrizeDelay = 0.2f;         // from the gift to the effect
    static constexpr float kPrizeEffect = 4.0f / 3.0f; // the effect before the new skin shows
    static constexpr float kShakeStep = 0.05f;
    static constexpr int kShakes = 3;

    static LevelCompleteLayer* create();
    bool init() override;
    void anyClick(engine::Ref*) override {}

    static constexpr float kStatsGap = 40;       // between the times and the attempts
    static constexpr float kStatsMaxWidth = 880; // a longer line is drawn smaller
    static constexpr float kAttemptsSize = 32;

    // Records the run's result and lays out the places; `diamonds` 0 to 3.
    void showStars(int diamonds);
    // This run's and the best run's times, on the line with the attempts.
    void showTimes(const bestrun::Times& times);
    void showPrizeDelay(const std::string& skinName);
    void showPrize();
    void hideElements();
    void showNewSkin();
    // Builds the buttons; only the first call does anything.
    void addButtons();
    void shake();
    // The world's "colorBottom"; white outside the known worlds.
    static engine::Color3B getColorBkg();

    void clickLevelMenu(engine::Ref* sender);
    void clickReplay(engine::Ref* sender);
    void clickNext(engine::Ref* sender);
    void clickOpenWorld(engine::Ref* sender);

    bool getIsNewWorld() const { return isNewWorld; }
    const std::string& getPrizeSkinName() const { return prizeSkinName; }
    DiamondsForSurpriseLayer* getSurpriseLayer() const { return surpriseLayer; }
    RunTimesNode* getRunTimes() const { return runTimes; }
    const LevelCompleteLayout& getLayout() const { return layout; }
    // The buttons' menu once they are there, else null.
    engine::Menu* getButtonsMenu() const { return buttonsMenu; }

  private:
    void addStats();
    void layOutStats();

    DiamondsForSurpriseLayer* surpriseLayer = nullptr;
    LevelCompleteLayout layout;
    engine::Node* statsLine = nullptr; // the times and the attempts
    engine::Node* attemptsLabel = nullptr;
    RunTimesNode* runTimes = nullptr;
    std::string prizeSkinName;
    bool isNewWorld = false;
    engine::Menu* buttonsMenu = nullptr;
};
