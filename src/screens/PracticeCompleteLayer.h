#pragma once
// The screen a practice attempt ends on when the hero reaches the finish: it says it was
// practice and how many deaths it took, records nothing, opens nothing, and offers the level
// grid, another practice, or the level played for real.
#include "screens/ModalLayer.h"

namespace engine {
class EventListenerKeyboard;
class Menu;
class Node;
} // namespace engine

class FocusRing;

class PracticeCompleteLayer : public ModalLayer {
  public:
    static constexpr float kLeaveFade = 0.3f; // seconds

    static PracticeCompleteLayer* create(int deaths);
    ~PracticeCompleteLayer() override;
    using ModalLayer::init;
    bool init(int deaths);
    void anyClick(engine::Ref*) override {}

    void clickLevelMenu(engine::Ref* sender);
    void clickPracticeAgain(engine::Ref* sender);
    // Leaves practice (the level grid's toggle goes off) and plays the level from its start.
    void clickPlayForReal(engine::Ref* sender);

    engine::Menu* getButtonsMenu() const { return buttonsMenu; }
    FocusRing* getFocusRing() const { return focusRing; }

  private:
    engine::Node* panelNode = nullptr;
    engine::Node* contentNode = nullptr;
    engine::Menu* buttonsMenu = nullptr;
    FocusRing* focusRing = nullptr;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
};
