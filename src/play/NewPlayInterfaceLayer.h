#pragma once
// The play scene's root layer: the themed background, the level-play layer, the heads-up
// pause button with the attempt's diamond count beside it, and the pause, game-over and
// level-complete screens laid over the level. The level stands still until the scene's fade-in
// has ended, so the first tap the player can make is a jump.
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class Ref;
} // namespace engine

class CustomMenuItemImage;
class NewPlayLevelLayer;
class PauseLayer;
class PracticeHud;

namespace engine {
class Label;
}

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
    // The window lost the player's attention: a running level pauses and waits for them.
    void pauseForFocusLoss();
    void incStars();
    int getDiamondsCount() const { return diamondsCount; }
    NewPlayLevelLayer* getPlayLayer() const { return playLayer; }
    PauseLayer* getPauseLayer() const { return pauseLayer; }
    // False while the scene is still fading in.
    bool getIsStarted() const { return started; }
    engine::Label* getDiamondsLabel() const { return diamondsLabel; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    engine::Node* getHudNode() const { return hudNode; }
    PracticeHud* getPracticeHud() const { return practiceHud; }

    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

  private:
    void slideHud(bool out);
    void addDiamondsCount();

    engine::Size winSize;
    int diamondsCount = 0;
    CustomMenuItemImage* pauseItem = nullptr;
    NewPlayLevelLayer* playLayer = nullptr;
    PauseLayer* pauseLayer = nullptr;
    engine::Label* diamondsLabel = nullptr;
    bool started = false;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
    engine::Node* hudNode = nullptr;
    PracticeHud* practiceHud = nullptr; // only in practice
};
