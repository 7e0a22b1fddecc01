#pragma once
// The screen a practice attempt ends on when the hero reaches the finish: it says it was
// practice and how many deaths it took, records nothing, opens nothing, and offers the level
// grid, another practice, or the level played for real.
#include "screens/PopupLayer.h"

namespace engine {
class Menu;
}

class PracticeCompleteLayer : public PopupLayer {
  public:
    static constexpr float kLeaveFade = 0.3f; // seconds

    static PracticeCompleteLayer* create(int deaths);
    using ModalLayer::init;
    bool init(int deaths);
    void anyClick(engine::Ref*) override {}

    void clickLevelMenu(engine::Ref* sender);
    void clickPracticeAgain(engine::Ref* sender);
    // Leaves practice (the level grid's toggle goes off) and plays the level from its start.
    void clickPlayForReal(engine::Ref* sender);

    engine::Menu* getButtonsMenu() const { return buttonsMenu; }

  private:
    engine::Menu* buttonsMenu = nullptr;
};
