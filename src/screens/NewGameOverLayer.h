#pragma once
// The game-over screen: invisible for a second so the death can be seen (touches are already
// caught), then the failed level's title and the ways to the level grid and another try.
// The level's progress is left as it was.
#include "screens/PopupLayer.h"

class NewGameOverLayer : public PopupLayer {
  public:
    static constexpr float kShowDelay = 1.0f; // seconds
    static constexpr float kLeaveFade = 0.3f;

    static NewGameOverLayer* create();
    bool init() override;
    void anyClick(engine::Ref*) override {}

    void postInit();
    void addMenu();
    void clickLevelMenu(engine::Ref* sender);
    void clickReplay(engine::Ref* sender);
};
