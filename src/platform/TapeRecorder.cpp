/*
 * Turns SDL events into tape events stamped with the frame the caller passes. observe() sends tap
 * keys to tap(), mouse and finger input to touch() and move(), and appends other known keys and
 * wheel turns itself. Keys and pointer share a single touch on the tape: _tapeDown says it is down
 * and _tapeByKey who put it down, so a second down is not written until the first has its up.
 */
#include "platform/TapeRecorder.h"

#include <cmath>

namespace platform {
namespace {

// SDLK_UP has no name here because observe() has already given it to tap().
std::optional<std::string> keyNameOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
        return "Escape";
    case SDLK_BACKSPACE:
        return "Backspace";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "Return";
    case SDLK_TAB:
        return "Tab";
    case SDLK_LEFT:
        return "Left";
    case SDLK_RIGHT:
        return "Right";
    case SDLK_DOWN:
        return "Down";
    default:
        return std::nullopt;
    }
}

std::optional<std::string> padNameOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_B:
        return "PadB";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "PadBack";
    case SDL_CONTROLLER_BUTTON_START:
        return "PadStart";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "PadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "PadRight";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "PadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "PadDown";
    default:
        return std::nullopt;
    }
}

// Tapes keep positions to a tenth of a unit: enough to hit what was hit, short to read.
float tenth(float v) {
    // 12.34 becomes 123.4, rounds to 123 and is kept as 12.3.
    return std::round(v * 10) / 10;
}

} // namespace

std::optional<bool> tapEdgeOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key repeats its KEYDOWN; counted as presses, the repeats would raise _held with
        // no release to match.
        if (e.key.repeat) return std::nullopt;
        SDL_Keycode k = e.key.keysym.sym;
        if (k != SDLK_w && k != SDLK_SPACE && k != SDLK_UP) return std::nullopt;
        return e.type == SDL_KEYDOWN;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button != SDL_CONTROLLER_BUTTON_A) return std::nullopt;
        return e.type == SDL_CONTROLLERBUTTONDOWN;
    default:
        return std::nullopt;
    }
}

void TapeRecorder::tap(uint64_t frame, bool down) {
    if (down) {
        // Keys are counted even while the pointer owns the touch. W then Space writes one down, as
        // _held leaves 0, and one up, when it returns there.
        if (_held++ == 0 && !_tapeDown) {
            _tape.events.emplace_back(frame, true);
            _tapeDown = _tapeByKey = true;
        }
    } else if (_held > 0 && --_held == 0 && _tapeDown && _tapeByKey) {
        // Reached only when a key began the touch; one begun by the pointer ends with the pointer.
        _tape.events.emplace_back(frame, false);
        _tapeDown = false;
    }
}

void TapeRecorder::touch(uint64_t frame, bool down, engine::Vec2 at) {
    // Follows the real button or finger even when its touch stays off the tape, so observe() can
    // still match the release.
    _pointerDown = down;
    if (down) {
        // A touch while a tap key is held is part of the key's tap.
        _pointerRecorded = !_tapeDown;
        if (!_pointerRecorded) return;
        _tapeDown = true;
        _tapeByKey = false;
    } else {
        // This touch was part of a key's tap, and the key's release writes the up.
        if (!_pointerRecorded) return;
        _pointerRecorded = false;
        _tapeDown = false;
    }
    _tape.events.push_back(TapeEvent::touch(frame, down, tenth(at.x), tenth(at.y)));
}

void TapeRecorder::move(uint64_t frame, engine::Vec2 at) {
    // Without a recorded down, these moves would belong to no touch on the tape.
    if (!_pointerRecorded) return;
    TapeEvent m = TapeEvent::move(frame, tenth(at.x), tenth(at.y));
    // One move a frame is all the game sees of it.
    if (!_tape.events.empty() && _tape.events.back().kind == TapeEvent::Kind::Move &&
        _tape.events.back().frame == frame) {
        _tape.events.back() = m;
    } else {
        _tape.events.push_back(m);
    }
}

void TapeRecorder::observe(const SDL_Event& e, uint64_t frame) {
    // Tap keys must be taken first: a press handled here never reaches the key and pad cases
    // below.
    if (auto edge = tapEdgeOf(e)) {
        tap(frame, *edge);
        return;
    }
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL can report a finger as a mouse too, under SDL_TOUCH_MOUSEID; skipping that keeps one
        // touch from being recorded twice. The real mouse is ignored while a finger is followed.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || _finger != -1)
            return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Drops a release without a matching press, such as that of a button pressed while a
        // finger was down.
        if (down != _pointerDown) touch(frame, down, _toDesign(float(e.button.x), float(e.button.y)));
        return;
    }
    case SDL_MOUSEMOTION:
        if (_pointerDown && _finger == -1 && e.motion.which != SDL_TOUCH_MOUSEID)
            move(frame, _toDesign(float(e.motion.x), float(e.motion.y)));
        return;
    case SDL_FINGERDOWN:
        // The first pointer wins: further fingers are ignored until it lifts.
        if (_pointerDown) return;
        _finger = e.tfinger.fingerId;
        // Finger positions run from 0 to 1, so 0.5 in a window 1136 wide is 568 before the design
        // mapping.
        touch(frame, true, _toDesign(e.tfinger.x * _windowW, e.tfinger.y * _windowH));
        return;
    case SDL_FINGERUP:
        if (!_pointerDown || e.tfinger.fingerId != _finger) return;
        _finger = -1;
        touch(frame, false, _toDesign(e.tfinger.x * _windowW, e.tfinger.y * _windowH));
        return;
    case SDL_FINGERMOTION:
        if (_pointerDown && e.tfinger.fingerId == _finger)
            move(frame, _toDesign(e.tfinger.x * _windowW, e.tfinger.y * _windowH));
        return;
    case SDL_KEYDOWN:
        if (e.key.repeat) return;
        if (auto name = keyNameOf(e.key.keysym.sym))
            _tape.events.push_back(TapeEvent::keyPress(frame, *name));
        return;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
            TapeEvent w;
            w.frame = frame;
            w.kind = TapeEvent::Kind::Wheel;
            // A flipped wheel reports the opposite sign; -1 is turned back into 1 notch.
            w.notches = float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            _tape.events.push_back(w);
        }
        return;
    case SDL_CONTROLLERBUTTONDOWN:
        if (auto name = padNameOf(e.cbutton.button))
            _tape.events.push_back(TapeEvent::keyPress(frame, *name));
        return;
    default:
        return;
    }
}

} // namespace platform
