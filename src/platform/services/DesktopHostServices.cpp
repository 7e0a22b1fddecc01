/*
 * Carries out share and open requests for the desktop. Each request is put in the services log
 * first, so a run without a window still shows what was asked although the call returns false.
 */
#include "platform/services/DesktopHostServices.h"

#include "engine/base/Log.h"
#include "platform/Application.h"
#include "platform/services/EventLogFile.h"

#include <SDL.h>

namespace platform {

bool ClipboardShareClient::share(const std::string& message) {
    engine::logf(engine::LogLevel::Info, "share: %s", message.c_str());
    EventLogFile(kServicesLogFile).append({"share", message});
    // SDL's clipboard belongs to its video subsystem, so a headless run has to stop here.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        engine::log(engine::LogLevel::Warning,
                    "share: no clipboard without a window; the text is in the log only");
        return false;
    }
    if (SDL_SetClipboardText(message.c_str()) != 0) {
        engine::logf(engine::LogLevel::Warning, "share: cannot set the clipboard: %s", SDL_GetError());
        return false;
    }
    engine::log(engine::LogLevel::Info, "share: copied to the clipboard");
    return true;
}

bool ApplicationUrlOpener::openURL(const std::string& url) {
    EventLogFile(kServicesLogFile).append({"open", url});
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        engine::logf(engine::LogLevel::Info, "openURL: no window; not opening %s", url.c_str());
        return false;
    }
    Application* app = Application::getInstance();
    // The application is looked up on each call, and its own answer is passed back to the caller.
    if (!app) {
        engine::logf(engine::LogLevel::Warning, "openURL: no application to open %s", url.c_str());
        return false;
    }
    return app->openURL(url);
}

} // namespace platform
