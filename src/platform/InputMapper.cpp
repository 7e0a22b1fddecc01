/*
 * Turns SDL events, one at a time, into queued game input or a HostAction for the caller. handle()
 * is the entry point: mouse and finger events become touches in design units, while keys and pad
 * buttons go through two static lookups to engine key codes. Between events the mapper remembers
 * whether the mouse button is held, which touch id each finger has and which controllers are open.
 * setWindowSize() has to run before finger events arrive, because their positions are scaled by
 * the stored size, which starts as 1 by 1.
 */
#include "platform/InputMapper.h"

#include "engine/base/Log.h"
#include "engine/events/InputQueue.h"

namespace platform {

using engine::KeyCode;

// The mapper owns the handles in the map. Controllers still connected at the end are closed here,
// so the mapper should be destroyed before SDL shuts down.
InputMapper::~InputMapper() {
    for (auto& [id, controller] : _controllers)
        SDL_GameControllerClose(controller);
}

// Letters, digits and F1 to F12 are mapped by their distance from the first of the run, which
// needs the KeyCode values to be consecutive in the same order: SDLK_c is 2 past SDLK_a, so it
// becomes KEY_A + 2. The other keys need a case of their own, and a key without one gives nothing.
std::optional<KeyCode> InputMapper::keyCodeFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (key - SDLK_F1));
    }
    switch (key) {
    // Backspace is a desktop player's back key too; a text box being typed in gets it first.
    case SDLK_ESCAPE:
    // Android's back button arrives as this key. All three share one code, so the game cannot tell
    // them apart.
    case SDLK_AC_BACK:
    case SDLK_BACKSPACE:
        return KeyCode::KEY_BACK;
    case SDLK_TAB:
        return KeyCode::KEY_TAB;
    case SDLK_RETURN:
        return KeyCode::KEY_ENTER;
    case SDLK_KP_ENTER:
        return KeyCode::KEY_KP_ENTER;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    case SDLK_LSHIFT:
        return KeyCode::KEY_SHIFT;
    case SDLK_RSHIFT:
        return KeyCode::KEY_RIGHT_SHIFT;
    case SDLK_LCTRL:
        return KeyCode::KEY_CTRL;
    case SDLK_RCTRL:
        return KeyCode::KEY_RIGHT_CTRL;
    case SDLK_LALT:
        return KeyCode::KEY_ALT;
    case SDLK_RALT:
        return KeyCode::KEY_RIGHT_ALT;
    case SDLK_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    case SDLK_DELETE:
        return KeyCode::KEY_DELETE;
    case SDLK_HOME:
        return KeyCode::KEY_HOME;
    case SDLK_END:
        return KeyCode::KEY_END;
    case SDLK_PAGEUP:
        return KeyCode::KEY_PG_UP;
    case SDLK_PAGEDOWN:
        return KeyCode::KEY_PG_DOWN;
    case SDLK_INSERT:
        return KeyCode::KEY_INSERT;
    case SDLK_PAUSE:
        return KeyCode::KEY_PAUSE;
    case SDLK_MINUS:
        return KeyCode::KEY_MINUS;
    case SDLK_EQUALS:
        return KeyCode::KEY_EQUAL;
    case SDLK_COMMA:
        return KeyCode::KEY_COMMA;
    case SDLK_PERIOD:
        return KeyCode::KEY_PERIOD;
    case SDLK_SLASH:
        return KeyCode::KEY_SLASH;
    case SDLK_SEMICOLON:
        return KeyCode::KEY_SEMICOLON;
    case SDLK_QUOTE:
        return KeyCode::KEY_APOSTROPHE;
    case SDLK_LEFTBRACKET:
        return KeyCode::KEY_LEFT_BRACKET;
    case SDLK_RIGHTBRACKET:
        return KeyCode::KEY_RIGHT_BRACKET;
    case SDLK_BACKSLASH:
        return KeyCode::KEY_BACK_SLASH;
    case SDLK_BACKQUOTE:
        return KeyCode::KEY_GRAVE;
    default:
        return std::nullopt;
    }
}

// SDL's finger ids are arbitrary 64-bit values, so each finger gets a small id from a counter.
// With `create` false an unknown finger gives -1, which lets the caller drop a motion or release
// whose press was not seen.
int InputMapper::fingerTouchId(SDL_FingerID finger, bool create) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    int id = _nextFingerId++;
    _fingers.emplace(finger, id);
    return id;
}

// Host shortcuts are checked before the key table, on the first press alone. F11 and F3 also lie
// in the range keyCodeFor() maps, so with the order reversed their presses would be queued for the
// game.
HostAction InputMapper::handleKey(const SDL_KeyboardEvent& key, engine::InputQueue& queue) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Keycode sym = key.keysym.sym;
    if (down && !key.repeat) {
        if (sym == SDLK_F11 ||
            ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT))) {
            return HostAction::ToggleFullscreen;
        }
        if (sym == SDLK_F3) return HostAction::TogglePhysicsDebug;
    }
    // Held keys repeat in SDL; the game wants one press per physical press.
    if (key.repeat) return HostAction::None;
    // The same lookup serves press and release, so a key without a code is dropped both times.
    auto code = keyCodeFor(sym);
    if (!code) return HostAction::None;
    if (down) {
        queue.keyPressed(*code);
    } else {
        queue.keyReleased(*code);
    }
    return HostAction::None;
}

// Input tapes resolve their Pad names through this function too, so a change here changes what
// recorded tapes do.
std::optional<KeyCode> InputMapper::keyCodeForButton(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::KEY_W;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::KEY_BACK;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    default:
        return std::nullopt;
    }
}

void InputMapper::handleControllerButton(const SDL_ControllerButtonEvent& button, bool down,
                                         engine::InputQueue& queue) {
    const auto code = keyCodeForButton(SDL_GameControllerButton(button.button));
    if (!code) return;
    if (down) {
        queue.keyPressed(*code);
    } else {
        queue.keyReleased(*code);
    }
}

// Cases that queue input or only track devices break out to the final None. Key events may do
// either, so handleKey() decides their result.
HostAction InputMapper::handle(const SDL_Event& e, engine::InputQueue& queue) {
    switch (e.type) {
    case SDL_QUIT:
        return HostAction::Quit;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also produce synthetic mouse events; the finger events carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _mouseDown) break;
        // The flag pairs the calls: a further left press is skipped while it is set, and motion
        // and release count only while it is set. Began and ended therefore alternate for the
        // mouse's touch id, and hovering queues nothing.
        _mouseDown = true;
        queue.touchBegan(kMouseTouchId, _toDesign(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
        queue.touchMoved(kMouseTouchId, _toDesign(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
        _mouseDown = false;
        queue.touchEnded(kMouseTouchId, _toDesign(float(e.button.x), float(e.button.y)));
        break;
    case SDL_FINGERDOWN: {
        int id = fingerTouchId(e.tfinger.fingerId, true);
        // Finger positions run from 0 to 1: in a 1136 by 640 window, (0.5, 0.25) becomes (568,
        // 160) before the conversion to design units.
        queue.touchBegan(id, _toDesign(e.tfinger.x * _windowW, e.tfinger.y * _windowH));
        break;
    }
    case SDL_FINGERMOTION: {
        int id = fingerTouchId(e.tfinger.fingerId, false);
        if (id >= 0) queue.touchMoved(id, _toDesign(e.tfinger.x * _windowW, e.tfinger.y * _windowH));
        break;
    }
    case SDL_FINGERUP: {
        int id = fingerTouchId(e.tfinger.fingerId, false);
        if (id >= 0) {
            queue.touchEnded(id, _toDesign(e.tfinger.x * _windowW, e.tfinger.y * _windowH));
            _fingers.erase(e.tfinger.fingerId);
        }
        // The counter restarts only when no finger is left, so an id in use is not handed out
        // twice. With fingers 1 and 2 down, lifting 1 and touching again gives 3; once all are up
        // the next one is 1 again.
        if (_fingers.empty()) _nextFingerId = 1;
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
        // With flipped ("natural") scrolling SDL reports the opposite sign; negating it keeps
        // positive as up. Purely horizontal movement has y == 0 and was skipped above.
        queue.scrolled(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return handleKey(e.key, queue);
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_IsGameController(e.cdevice.which)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // In this event `which` is a device index, which can change as devices come and
                // go. The instance id stays with the device while it is connected, so the map is
                // keyed by that.
                SDL_JoystickID jid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (_controllers.count(jid)) {
                    // Opening a controller that is already open returns the same handle with its
                    // reference count raised; this close gives the extra reference back and leaves
                    // the first one valid.
                    SDL_GameControllerClose(c);
                } else {
                    _controllers[jid] = c;
                    engine::logf(engine::LogLevel::Info, "gamepad connected: %s", SDL_GameControllerName(c));
                }
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        // Here `which` is the instance id, unlike in the added event, so it matches the map's key
        // directly.
        auto it = _controllers.find(e.cdevice.which);
        if (it != _controllers.end()) {
            SDL_GameControllerClose(it->second);
            _controllers.erase(it);
            engine::log(engine::LogLevel::Info, "gamepad disconnected");
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        handleControllerButton(e.cbutton, true, queue);
        break;
    case SDL_CONTROLLERBUTTONUP:
        handleControllerButton(e.cbutton, false, queue);
        break;
    case SDL_WINDOWEVENT:
        // Minimising can bring both a minimise and a focus-loss event, so the caller may get
        // Background twice in a row, and likewise Foreground.
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return HostAction::Background;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return HostAction::Foreground;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return HostAction::None;
}

} // namespace platform
