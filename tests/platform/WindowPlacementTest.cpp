/*
 * Checks how a window's size, place and state last from one run to the next. saveWindowPlacement
 * and loadWindowPlacement go through the settings, with the caller's defaults used when nothing
 * usable is stored. fitToDisplays then adapts a placement to the displays present, and
 * WindowPlacementKeeper follows the window's move events to know the place worth saving. An empty
 * x and y mean that no place was chosen.
 */
#include "platform/WindowPlacement.h"

#include "engine/storage/UserDefault.h"
#include "support/Sandbox.h"

#include <SDL.h>

#include <utility>

namespace {

using platform::ScreenRect;
using platform::WindowPlacement;

class WindowPlacementTest : public korvo::test::Sandbox {};

WindowPlacement placement(int w, int h, std::optional<int> x, std::optional<int> y, bool max = false,
                          bool full = false) {
    WindowPlacement p;
    p.width = w;
    p.height = h;
    p.x = x;
    p.y = y;
    p.maximized = max;
    p.fullscreen = full;
    return p;
}

TEST_F(WindowPlacementTest, WhatIsSavedComesBackAfterARestartAndIsWrittenOnlyWhenItChanges) {
    const WindowPlacement defaults = placement(1136, 640, {}, {});
    EXPECT_EQ(platform::loadWindowPlacement(defaults), defaults) << "a first run gets the defaults";

    // The order matters: the second placement has no position, so saving it must also remove the
    // 40, -10 stored by the first, or they would come back with it.
    for (const WindowPlacement& p :
         {placement(1280, 720, 40, -10, true, false), placement(900, 600, {}, {}, false, true)}) {
        platform::saveWindowPlacement(p);
        reloadSettings();
        EXPECT_EQ(platform::loadWindowPlacement(defaults), p);
    }
    // The same placement again (the focus came and went) leaves the file alone.
    const std::string file = engine::UserDefault::getInstance()->getFilePath();
    // With the file deleted, a write would show by the file being there again. The placement saved
    // next equals the last one from the loop.
    std::remove(file.c_str());
    platform::saveWindowPlacement(placement(900, 600, {}, {}, false, true));
    EXPECT_FALSE(exists(file));
}

TEST_F(WindowPlacementTest, AnUnusableStoredSizeGivesTheDefaultWithALogLine) {
    recordLog();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // One side is too small and the other too large. The size is replaced as a whole by the
    // default and not brought into range side by side.
    settings->setIntegerForKey("windowWidth", 20);
    settings->setIntegerForKey("windowHeight", 100000);
    settings->setIntegerForKey("windowX", 5); // half a position is no position
    const WindowPlacement defaults = placement(1136, 640, {}, {});
    EXPECT_EQ(platform::loadWindowPlacement(defaults), defaults);
    EXPECT_TRUE(logged("settings: window size 20x100000 is unusable; using 1136x640"));
}

TEST_F(WindowPlacementTest, APlacementIsKeptOnTheDisplaysThereAreNow) {
    // The second display covers x from 1920 up to 3200, so a window at 3300 is on neither and
    // loses its position but keeps its size. At -790 a window 800 wide still has 10 columns on the
    // first display and stays, while at y -700 one 640 high ends above the top edge.
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowPlacement saved, expected;
    } cases[] = {
        {"on the first display", placement(1136, 640, 100, 100), placement(1136, 640, 100, 100)},
        {"on the second display", placement(1136, 640, 2000, 300), placement(1136, 640, 2000, 300)},
        {"title strip just on a display", placement(800, 600, -790, -40), placement(800, 600, -790, -40)},
        {"on a display unplugged since", placement(1136, 640, 3300, 100), placement(1136, 640, {}, {})},
        {"above every display", placement(1136, 640, 100, -700), placement(1136, 640, {}, {})},
        {"larger than any display", placement(4000, 3000, {}, {}), placement(1920, 1080, {}, {})},
        {"fullscreen is kept", placement(1136, 640, 100, 100, false, true),
         placement(1136, 640, 100, 100, false, true)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::fitToDisplays(c.saved, two), c.expected) << c.what;
    EXPECT_EQ(platform::fitToDisplays(placement(4000, 3000, 9999, 0), {}), placement(4000, 3000, 9999, 0))
        << "without any display known, nothing is changed";
}

TEST_F(WindowPlacementTest, TheWindowManagersOffsetIsKeptOutOfTheSavedPlace) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 300, 200, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Moves the window and hands the keeper a move event made here, so no event loop is needed. A
    // missing coordinate comes back as -1.
    auto movedTo = [&](platform::WindowPlacementKeeper& keeper, int x, int y) {
        SDL_SetWindowPosition(window, x, y);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MOVED;
        e.window.windowID = SDL_GetWindowID(window);
        keeper.observe(e);
        const WindowPlacement p = keeper.current();
        return std::make_pair(p.x.value_or(-1), p.y.value_or(-1));
    };
    platform::WindowPlacementKeeper keeper(window, placement(640, 480, 300, 200), 50);
    // The window manager's frame puts the window 2 pixels off: the place asked for is saved.
    EXPECT_EQ(movedTo(keeper, 302, 202), std::make_pair(300, 200));
    // The 80 milliseconds outlast the 50 given to the keeper. Until then a move is taken as the
    // window manager's answer to the place asked for, which sets the offset: 302 - 300 = 2, so the
    // later 802 is saved as 800.
    SDL_Delay(80);
    // Later moves are the player's, less the same offset, so the next start puts it back there.
    EXPECT_EQ(movedTo(keeper, 802, 602), std::make_pair(800, 600));

    platform::WindowPlacementKeeper centred(window, placement(640, 480, {}, {}), 50);
    // This move comes at once, like the first keeper's, yet is kept as it is.
    EXPECT_EQ(movedTo(centred, 410, 300), std::make_pair(410, 300)) << "no place was asked for, so no offset";
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
