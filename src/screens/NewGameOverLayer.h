#pragma once
// The game-over screen: invisible for a second so the death can be seen (touches are already
// caught), then the failed level's title and the ways to the level grid and another try.
// The level's progress is left as it was.
#include "engine/events/KeyCode.h"
#include "screens/ModalLayer.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class LayerColor;
class Node;
} // namespace engine

class FocusRing;

class NewGameOverLayer : public ModalLayer {
  public:
    static constexpr float kShowDelay = 1.0f; // seconds
    static constexpr float kLeaveFade = 0.3f;

    static NewGameOverLayer* create();
    ~NewGameOverLayer() override;
    bool init() override;
    void anyClick(engine::Ref*) override {}

    void postInit();
    void addMenu();
    void clickLevelMenu(engine::Ref* sender);
    void clickReplay(engine::Ref* sender);

    FocusRing* getFocusRing() const { return focusRing; }
    engine::Node* getPanelNode() const { return panelNode; }
    engine::Node* getContentNode() const { return contentNode; }

  private:
    engine::LayerColor* shadeLayer = nullptr;
    engine::Node* panelNode = nullptr;
    engine::Node* contentNode = nullptr;
    FocusRing* focusRing = nullptr;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
};
