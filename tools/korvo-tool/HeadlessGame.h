#pragma once
// The game without a window, for tool commands that play it: the resource tree, the start-up
// screen shape of the desktop window (1136 x 640 pixels) and a fresh game state. Another level
// dictionary can stand in for the shipped one.
#include "Commands.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class View;
}

namespace korvotool {

// The options every command that plays a level takes.
struct PlayOptions {
    std::string resDir = KORVO_DEFAULT_RES_DIR;
    std::string levelFile; // empty: the dictionary of the resource tree
};

// Takes --res-dir D or --level-file FILE at args[i] (advancing i past its value); false when
// args[i] is neither.
bool takePlayOption(const Args& args, std::size_t& i, PlayOptions& options);

class HeadlessGame {
  public:
    explicit HeadlessGame(const std::string& resDir, const std::string& levelFile = "");
    explicit HeadlessGame(const PlayOptions& options) : HeadlessGame(options.resDir, options.levelFile) {}
    ~HeadlessGame();
    // Starts over as a new process would: an empty writable folder of its own (unless
    // KORVO_DATA_DIR names one), fresh game objects, the random source seeded with `seed`
    // (left as it is without one).
    void beginRun(std::optional<uint32_t> seed);
    // Runs the play scene of the level (0-based indices) as the first scene.
    void startLevel(int worldIndex, int levelIndex);
    // False when the level file given could not be put in place (the reason was printed).
    bool ok() const { return _ok; }

  private:
    void useLevelFile(const std::string& levelFile);
    void dropScratchFolder();
    std::unique_ptr<engine::View> _view;
    std::string _scratch; // the writable folder this game made, removed with it
    std::string _levels;  // the folder that lends the level file its asset name
    bool _ok = true;
};

} // namespace korvotool
