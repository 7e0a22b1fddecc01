#pragma once
// The pause screen over a paused level: the level's number, the play button that slides the
// screen away and then resumes, and the ways to the carousel, the level grid and a new try.
#include "screens/PopupLayer.h"

class PauseLayer : public PopupLayer {
  public:
    static constexpr float kLeaveFade = 0.6f; // seconds

    static PauseLayer* create();
    bool init() override;
    void anyClick(engine::Ref*) override {}

    // Slides away, then resumes the level. The back key while paused comes here (no sender).
    void clickPlay(engine::Ref* sender);
    void unpause();
    // Calls off a slide-away in progress (the window lost focus on the way back to play): the
    // screen slides in again and the level stays paused.
    void stayOpen();
    void clickWorldMenu(engine::Ref* sender);
    void clickLevelMenu(engine::Ref* sender);
    void clickReplay(engine::Ref* sender);
    void addMenu();

    // True from the play button until the layer goes.
    bool isClosing() const { return closing; }

  private:
    bool closing = false;
};
