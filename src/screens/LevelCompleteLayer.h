#pragma once
// The level-complete screen: records the result (the level complete with its best diamonds,
// the next one opened), lands this run's diamonds on their three places, runs the gift track,
// announces a skin won on it, checks the achievements, and then offers the way on: the level
// grid, another try and the next level, or the one button into a newly opened world.
#include "screens/ModalLayer.h"

#include <string>

namespace engine {
class Event;
class EventListenerKeyboard;
class LayerColor;
class Menu;
class Node;
} // namespace engine

class DiamondsForSurpriseLayer;
class FocusRing;

class LevelCompleteLayer : public ModalLayer {
  public:
    static constexpr float kLeaveFade = 0.3f;          // seconds
    static constexpr float kPrizeDelay = 0.2f;         // from the gift to the effect
    static constexpr float kPrizeEffect = 4.0f / 3.0f; // the effect before the new skin shows
    static constexpr float kShakeStep = 0.05f;
    static constexpr int kShakes = 3;

    static LevelCompleteLayer* create();
    ~LevelCompleteLayer() override;
    bool init() override;
    void anyClick(engine::Ref*) override {}

    // Records the run's result and lays out the places; `diamonds` 0 to 3.
    void showStars(int diamonds);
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
    engine::Node* getPanelNode() const { return panelNode; }
    engine::Node* getContentNode() const { return contentNode; }
    // The buttons' menu once they are there, else null.
    engine::Menu* getButtonsMenu() const { return buttonsMenu; }
    FocusRing* getFocusRing() const { return focusRing; }

  private:
    void addTitle();

    engine::Node* panelNode = nullptr;
    engine::Node* contentNode = nullptr;
    engine::LayerColor* shadeLayer = nullptr;
    DiamondsForSurpriseLayer* surpriseLayer = nullptr;
    std::string prizeSkinName;
    bool isNewWorld = false;
    engine::Menu* buttonsMenu = nullptr;
    FocusRing* focusRing = nullptr;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
};
