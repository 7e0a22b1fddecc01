#pragma once
// The window as the player left it: size, place, maximised and fullscreen, kept in the
// settings store between runs. Size and place are the window's when it was last neither
// fullscreen nor maximised, so leaving either next time gives back the same window.
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace platform {

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowPlacement {
    int width = 1136, height = 640; // of the window's inside, in screen coordinates
    std::optional<int> x, y;        // its top-left; none: centred
    bool maximized = false;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// What the settings store holds, with `defaults` for whatever it lacks or holds unusable
// (a size outside 160x120 ... 16384x16384, half a position).
WindowPlacement loadWindowPlacement(const WindowPlacement& defaults);
// Stores it and flushes the settings (an atomic write) when it differs from what is stored.
void saveWindowPlacement(const WindowPlacement& placement);

// The placement on the displays there are now (their usable areas): a window larger than the
// largest display shrinks to fit it, and a window whose top strip would lie on no display (a
// monitor unplugged since) loses its position and is centred.
WindowPlacement fitToDisplays(WindowPlacement placement, const std::vector<ScreenRect>& displays);
// The usable areas of the connected displays.
std::vector<ScreenRect> connectedDisplays();

// Follows a live window and keeps its placement in the settings.
class WindowPlacementKeeper {
  public:
    // `start` is the placement the window was made with. A window manager may put a window a
    // few pixels off the place asked for (its frame's border); what it reports within
    // `settleMs` of the start is taken as that offset and kept out of the saved place, so the
    // window does not creep across the screen from run to run.
    WindowPlacementKeeper(SDL_Window* window, const WindowPlacement& start, uint32_t settleMs = 1000);
    // Notes moves and resizes of the window while it is neither fullscreen nor maximised.
    void observe(const SDL_Event& event);
    // The window's placement now.
    WindowPlacement current() const;
    // Stores the placement now (on quitting, losing the focus, going fullscreen).
    void save() const { saveWindowPlacement(current()); }

  private:
    bool isPlain() const;
    SDL_Window* _window;
    WindowPlacement _plain; // the last size and place neither fullscreen nor maximised
    std::optional<int> _askedX, _askedY;
    int _offsetX = 0, _offsetY = 0; // where the window manager put it, less the place asked for
    uint32_t _settleUntil;          // SDL ticks
};

} // namespace platform
