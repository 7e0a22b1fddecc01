/*
 * Keeps the pointer to the current application object and the requested surface settings, and
 * hands web addresses to the system through SDL.
 */
#include "platform/Application.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace platform {
namespace {
Application* gInstance = nullptr;
SurfaceAttributes gSurface;
} // namespace

Application::Application() {
    gInstance = this;
}

Application::~Application() {
    // A newer object may have taken the pointer over; destroying the older one must not clear it.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() {
    return gInstance;
}

void Application::setSurfaceAttributes(const SurfaceAttributes& attrs) {
    gSurface = attrs;
}
SurfaceAttributes Application::getSurfaceAttributes() {
    return gSurface;
}

bool Application::openURL(const std::string& url) {
    // Only web addresses: a settings file must not be able to launch local programs.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        engine::logf(engine::LogLevel::Warning, "openURL: refusing '%s' (not a web address)", url.c_str());
        return false;
    }
    // Zero means that SDL passed the request on, not that the page has loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::logf(engine::LogLevel::Warning, "openURL: could not open %s: %s", url.c_str(),
                     SDL_GetError());
        return false;
    }
    return true;
}

} // namespace platform
