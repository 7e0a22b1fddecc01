#pragma once
// The game's application object: sets up the screen and the asset folders at launch, runs
// the splash, and pauses the game's clock and sound while it is in the background.
#include "platform/Application.h"

class AppDelegate : public platform::Application {
  public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
