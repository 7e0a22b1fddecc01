#pragma once
// Runs the game on a desktop: a window (or a headless software surface), the event pump,
// the fixed-step frame loop, tape replay and recording, and screenshots.
#include "platform/HostOptions.h"

#include <string>

union SDL_Event;

namespace platform {

class Application;

struct HostInfo {
    // The resource root the build generated, used when --res-dir is not given and no
    // installed tree lies beside the program.
    std::string defaultResDir;
    // The desktop entry's id: the window's class, so the desktop pairs the window with the
    // entry's name and icon. Empty: the program's file name.
    std::string appId;
};

// Info and above unless --verbose (or KORVO_LOG_LEVEL) asks for more; called first thing,
// before the application object logs.
void setLogLevelFromCommandLine(int argc, char** argv);

// Parses the command line, starts `app` and runs until the game ends. Returns the exit code.
int runDesktop(int argc, char** argv, Application& app, const HostInfo& info);

// The options of the running host (for the game's developer entry points).
const HostOptions& hostOptions();

// While a text box has the focus: typed text, Backspace, Return and Escape go to it (and keys
// that type stay away from the game). True when the event was the box's.
bool routeToTextBox(const SDL_Event& event);

// Draws the running scene into a software surface of the view's size and writes it as PNG.
bool saveScreenshot(const std::string& path);

} // namespace platform
