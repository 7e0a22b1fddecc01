#pragma once
// The endless test play's screen: a gradient that drifts to new colours as blocks come, the
// score label and pause button that slide in, and the stack of blocks. Escape goes back to the
// block editor; after the hero dies a tap or R starts a new stack.
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"

#include <string>

namespace engine {
class EventListenerKeyboard;
class Label;
class LayerGradient;
class MenuItem;
class Ref;
} // namespace engine

class PlayLevelLayer;

class PlayInterfaceLayer : public engine::Layer {
  public:
    // `fromEditor`: the score stays hidden (the editor passes true).
    static engine::Scene* createScene(bool fromEditor);
    static PlayInterfaceLayer* create();
    ~PlayInterfaceLayer() override;
    bool init() override;

    void addLabels();
    void showScore();
    void hideScore();
    void clickPause(engine::Ref* sender);
    void showGameOver() { hideScore(); }
    void refreshScore(int) {}
    static int randColor(int channel, int change);
    void changeColorBkg();
    void update(float dt) override;

    PlayLevelLayer* getPlayLevelLayer() const { return playLevelLayer; }
    const engine::Color4B& getColorUp() const { return colorUp; }
    const engine::Color4B& getTargetUp() const { return targetUp; }

  private:
    void onKeyReleased(engine::KeyCode key);

    engine::Size winSize;
    engine::Label* scoreLabel = nullptr;
    engine::MenuItem* pauseButton = nullptr;
    PlayLevelLayer* playLevelLayer = nullptr;
    engine::Color4B colorUp, colorDown;
    engine::Color4B targetUp, targetDown;
    engine::LayerGradient* gradient = nullptr;
    engine::EventListenerKeyboard* keys = nullptr;
    std::string skinBefore; // the player's own skin, worn again when the test play ends
};
