#pragma once
// Runs the game in a web page: the canvas, the browser's animation frame driving the same
// fixed 1/60 s steps as the desktop, input through SDL's browser events, saves in the
// page's IndexedDB, and the page's address query as the command line.
#include "platform/DesktopHost.h"

namespace platform {

// Starts `app` and returns at once; the browser then calls the frame loop. `app` must live
// as long as the page. Returns a non-zero code when the game could not start.
int runWeb(Application& app, const HostInfo& info);

} // namespace platform
