#pragma once
// The game without a window, for tool commands that play it: the resource tree, the start-up
// screen shape of the desktop window (1136 x 640 pixels) and a fresh game state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class View;
}

namespace korvotool {

class HeadlessGame {
  public:
    explicit HeadlessGame(const std::string& resDir);
    ~HeadlessGame();
    // Starts over as a new process would: an empty writable folder of its own (unless
    // KORVO_DATA_DIR names one), fresh game objects, the random source seeded with `seed`
    // (left as it is without one).
    void beginRun(std::optional<uint32_t> seed);
    // Runs the play scene of the level (0-based indices) as the first scene.
    void startLevel(int worldIndex, int levelIndex);

  private:
    void dropScratchFolder();
    std::unique_ptr<engine::View> _view;
    std::string _scratch; // the writable folder this game made, removed with it
};

} // namespace korvotool
