#pragma once
// The play scene's root layer: the themed background, the level-play layer, the heads-up
// pause button, the attempt's diamond count, and the pause, game-over and level-complete
// screens laid over the level.
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class Ref;
} // namespace engine

class CustomMenuItemImage;
class NewPlayLevelLayer;
class PlayResultPopup;

class NewPlayInterfaceLayer : public engine::Layer {
  public:
    static constexpr float kGravity = -2000;
    static constexpr int kSubsteps = 10;
    static constexpr float kHudSlide = 0.3f; // seconds

    static engine::Scene* createScene();
    static NewPlayInterfaceLayer* create();
    ~NewPlayInterfaceLayer() override;
    bool init() override;

    void addPause();
    void clickPause(engine::Ref* sender);
    void unpause();
    void showGameOver();
    void showLevelComplete();
    void incStars() { ++diamondsCount; }
    int getDiamondsCount() const { return diamondsCount; }
    NewPlayLevelLayer* getPlayLayer() const { return playLayer; }
    PlayResultPopup* getPauseLayer() const { return pauseLayer; }
    engine::Node* getHudNode() const { return hudNode; }

    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

  private:
    void slideHud(bool out);

    engine::Size winSize;
    int diamondsCount = 0;
    CustomMenuItemImage* pauseItem = nullptr;
    NewPlayLevelLayer* playLayer = nullptr;
    PlayResultPopup* pauseLayer = nullptr; // the stand-in pause screen
    engine::EventListenerKeyboard* keyboardListener = nullptr;
    engine::Node* hudNode = nullptr;
};
