// The web game: the page's host runs the application object on the browser's frames.
#include "app/AppDelegate.h"
#include "platform/web/WebHost.h"

int main() {
    // The page outlives main(): the browser keeps calling the frame loop after it returns.
    static AppDelegate app;
    return platform::runWeb(app, platform::HostInfo{"/korvo", ""});
}
