#pragma once
// The application object the host drives: it receives the life-cycle calls (launched,
// background, foreground) and offers the few host services the game asks for. The desktop
// host in this folder is one implementation; a phone host would be another.
#include <string>

namespace platform {

// Bits of the drawing surface the game asks for before the window exists.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application object, or null before it is made.
    static Application* getInstance();

    // Called before the drawing surface is created.
    virtual void initGLContextAttrs() {}
    // The host has a view (window or headless) and the engine is ready. Returns success.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setSurfaceAttributes(const SurfaceAttributes& attrs);
    static SurfaceAttributes getSurfaceAttributes();

    // Opens a web address in the player's browser; false when nothing could open it.
    bool openURL(const std::string& url);
};

} // namespace platform
