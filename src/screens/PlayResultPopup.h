#pragma once
// Stand-in pop-ups for pause, game over and level complete, used until the full pause and
// result screens are built: they say what happened and offer the ways on (the level grid,
// resume, replay, next level).
#include "screens/ModalLayer.h"

#include <functional>

class FocusRing;

class PlayResultPopup : public ModalLayer {
  public:
    enum class Kind { Pause, GameOver, LevelComplete };

    static PlayResultPopup* createPause(std::function<void()> onResume);
    static PlayResultPopup* createGameOver();
    static PlayResultPopup* createLevelComplete(int diamonds);
    bool init(Kind kind, int diamonds, std::function<void()> onResume);

    void anyClick(engine::Ref*) override {}
    void clickPlay(engine::Ref* sender);
    void clickReplay(engine::Ref* sender);
    void clickNext(engine::Ref* sender);
    // Leaves for the level grid of the current world.
    void clickLevelMenu(engine::Ref* sender);
    FocusRing* getFocusRing() const { return focusRing; }
    Kind getKind() const { return kind; }
    // Whether the level after the current one exists in the level dictionary.
    static bool hasNextLevel();

  private:
    Kind kind = Kind::Pause;
    std::function<void()> onResume;
    FocusRing* focusRing = nullptr;
};
