#pragma once
// What a practice attempt adds to the play scene's heads-up row, on the right: the word
// "practice" with the deaths so far, and the flag button that takes a checkpoint by hand (the
// C key does the same).
#include "engine/nodes/Node.h"

namespace engine {
class Label;
class MenuItem;
} // namespace engine

class NewPlayLevelLayer;

class PracticeHud : public engine::Node {
  public:
    static constexpr float kButtonSize = 80; // design units

    static PracticeHud* create(NewPlayLevelLayer* layer);
    using engine::Node::init;
    bool init(NewPlayLevelLayer* layer);
    // Takes a checkpoint by hand; the button flashes when it did.
    void clickCheckpoint();
    void showDeaths(int deaths);
    engine::MenuItem* getCheckpointButton() const { return button; }
    engine::Label* getLabel() const { return label; }

  private:
    NewPlayLevelLayer* layer = nullptr; // the scene's, which outlives the HUD's use of it
    engine::MenuItem* button = nullptr;
    engine::Label* label = nullptr;
};
