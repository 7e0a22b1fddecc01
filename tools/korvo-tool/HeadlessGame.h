#pragma once
// The game without a window, for tool commands that play it: the resource tree, the start-up
// screen shape of the desktop window (1136 x 640 pixels) and a fresh game state.
#include <memory>
#include <string>

namespace engine {
class View;
}

namespace korvotool {

class HeadlessGame {
  public:
    explicit HeadlessGame(const std::string& resDir);
    ~HeadlessGame();
    // Runs the play scene of the level (0-based indices) as the first scene.
    void startLevel(int worldIndex, int levelIndex);

  private:
    std::unique_ptr<engine::View> _view;
};

} // namespace korvotool
