#pragma once
// The two-second splash: makes the service objects early, shows the splash picture over the
// whole screen, then signs in to game services and moves on to the world selection.
#include "engine/nodes/Scene.h"

class LogoLayer : public engine::Layer {
  public:
    static engine::Scene* createScene();
    static LogoLayer* create();
    bool init() override;
    // Starts the game-services sign-in and leaves for the world selection.
    void play();

    static constexpr float kSplashSeconds = 2.0f;

  private:
    engine::Size winSize;
};
