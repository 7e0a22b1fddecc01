/*
 * Carries a window's size, place and mode from one run to the next through the engine's settings
 * store. loadWindowPlacement() reads and checks the stored values, fitToDisplays() adapts a
 * placement to a list of displays, and the keeper follows the live window and passes current() to
 * saveWindowPlacement(). The keeper holds the plain size and place apart from the mode flags,
 * which it reads from the window on demand, so window events must reach observe() for the place to
 * stay current.
 */
#include "platform/WindowPlacement.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kMaximized = "windowMaximized";
constexpr const char* kFullscreen = "windowFullscreen";

constexpr int kMinW = 160, kMinH = 120, kMaxSide = 16384;
// How much of the window's top must lie on a display for the player to grab and move it.
constexpr int kGrabStrip = 48;

// Every key holds an integer the store can tell apart from "absent".
constexpr int kAbsent = -0x7fffffff;

// The kAbsent default tells a missing key from a stored 0 or a negative coordinate, which a
// display left of the main one can give.
std::optional<int> stored(engine::UserDefault* settings, const char* key) {
    const int v = settings->getIntegerForKey(key, kAbsent);
    return v == kAbsent ? std::nullopt : std::optional<int>(v);
}

// Rectangles that only touch do not overlap: one ending at x 1920 misses one starting there.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Focus comes and goes often: a placement the store holds already is not written again.
bool isStored(engine::UserDefault* settings, const WindowPlacement& p) {
    // A missing key equals no integer, so a partly stored placement counts as different and is
    // written.
    const auto has = [&](const char* key, int v) { return stored(settings, key) == v; };
    // A centred placement matches only when neither coordinate is stored.
    const bool placeStored =
        p.x && p.y ? has(kX, *p.x) && has(kY, *p.y) : !stored(settings, kX) && !stored(settings, kY);
    return has(kWidth, p.width) && has(kHeight, p.height) && placeStored && has(kMaximized, p.maximized) &&
           has(kFullscreen, p.fullscreen);
}

} // namespace

WindowPlacement loadWindowPlacement(const WindowPlacement& defaults) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    WindowPlacement p = defaults;
    const auto w = stored(settings, kWidth), h = stored(settings, kHeight);
    // Size counts only as a pair, so a lone stored width is never mixed with the default height.
    if (w && h) {
        // One bad side rejects both: 100x640 fails kMinW and the default size stays.
        if (*w >= kMinW && *h >= kMinH && *w <= kMaxSide && *h <= kMaxSide) {
            p.width = *w;
            p.height = *h;
        } else {
            engine::logf(engine::LogLevel::Warning, "settings: window size %dx%d is unusable; using %dx%d",
                         *w, *h, p.width, p.height);
        }
    }
    const auto x = stored(settings, kX), y = stored(settings, kY);
    if (x && y) {
        p.x = x;
        p.y = y;
    }
    p.maximized = stored(settings, kMaximized).value_or(defaults.maximized) != 0;
    p.fullscreen = stored(settings, kFullscreen).value_or(defaults.fullscreen) != 0;
    return p;
}

void saveWindowPlacement(const WindowPlacement& p) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (isStored(settings, p)) return;
    settings->setIntegerForKey(kWidth, p.width);
    settings->setIntegerForKey(kHeight, p.height);
    if (p.x && p.y) {
        settings->setIntegerForKey(kX, *p.x);
        settings->setIntegerForKey(kY, *p.y);
    } else {
        // Old coordinates left here would come back on the next load in place of a centred window.
        settings->deleteValueForKey(kX);
        settings->deleteValueForKey(kY);
    }
    settings->setIntegerForKey(kMaximized, p.maximized ? 1 : 0);
    settings->setIntegerForKey(kFullscreen, p.fullscreen ? 1 : 0);
    settings->flush();
}

WindowPlacement fitToDisplays(WindowPlacement p, const std::vector<ScreenRect>& displays) {
    // With no displays known there is nothing to fit to, and the position must not be dropped for
    // that.
    if (displays.empty()) return p;
    int maxW = 0, maxH = 0;
    for (const ScreenRect& d : displays) {
        maxW = std::max(maxW, d.w);
        maxH = std::max(maxH, d.h);
    }
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    p.width = std::clamp(p.width, kMinW, std::max(kMinW, maxW));
    p.height = std::clamp(p.height, kMinH, std::max(kMinH, maxH));
    if (p.x && p.y) {
        // On a 1920x1080 display at 0,0, a window at y 1060 keeps its place, since its strip
        // starts inside; at y -60 the strip ends at -12 and the place is dropped.
        const ScreenRect strip{*p.x, *p.y, p.width, std::min(p.height, kGrabStrip)};
        if (std::none_of(displays.begin(), displays.end(),
                         [&](const ScreenRect& d) { return overlaps(strip, d); })) {
            p.x.reset();
            p.y.reset();
        }
    }
    return p;
}

std::vector<ScreenRect> connectedDisplays() {
    std::vector<ScreenRect> found;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        // Full bounds are the fallback when the usable area cannot be had; a display that gives
        // neither is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            found.push_back({r.x, r.y, r.w, r.h});
    }
    return found;
}

WindowPlacementKeeper::WindowPlacementKeeper(SDL_Window* window, const WindowPlacement& start,
                                             uint32_t settleMs)
    : _window(window), _plain(start), _askedX(start.x), _askedY(start.y),
      _settleUntil(SDL_GetTicks() + settleMs) {
    // The modes are cleared but size and place stay, so a window started fullscreen still has a
    // plain placement to save.
    _plain.maximized = false;
    _plain.fullscreen = false;
}

bool WindowPlacementKeeper::isPlain() const {
    const Uint32 flags = SDL_GetWindowFlags(_window);
    return !(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED));
}

void WindowPlacementKeeper::observe(const SDL_Event& e) {
    // Fullscreen, maximised or minimised geometry would overwrite the size and place to return to.
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(_window) || !isPlain()) return;
    if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(_window, &x, &y);
        SDL_GetWindowSize(_window, &_plain.width, &_plain.height);
        // Asked for 100,100 and reported at 104,128 while settling, the offset is 4,28; taking it
        // off each later report saves 100,100 again. A window started centred has no asked place,
        // so its offset stays 0.
        if (_askedX && _askedY && !SDL_TICKS_PASSED(SDL_GetTicks(), _settleUntil)) {
            _offsetX = x - *_askedX;
            _offsetY = y - *_askedY;
        }
        _plain.x = x - _offsetX;
        _plain.y = y - _offsetY;
    }
}

WindowPlacement WindowPlacementKeeper::current() const {
    WindowPlacement p = _plain;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so both kinds of fullscreen count.
    p.fullscreen = flags & SDL_WINDOW_FULLSCREEN;
    p.maximized = flags & SDL_WINDOW_MAXIMIZED;
    return p;
}

} // namespace platform
