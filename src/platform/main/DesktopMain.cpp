// The desktop game: the host runs the application object until the player quits.
#include "app/AppDelegate.h"
#include "platform/DesktopHost.h"

int main(int argc, char** argv) {
    platform::setLogLevelFromCommandLine(argc, argv);
    AppDelegate app;
    return platform::runDesktop(argc, argv, app, platform::HostInfo{KORVO_DEFAULT_RES_DIR, KORVO_APP_ID});
}
