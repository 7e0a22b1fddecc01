#include "platform/TapeRecorder.h"

namespace platform {

std::optional<bool> tapEdgeOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return e.type == SDL_MOUSEBUTTONDOWN;
    case SDL_FINGERDOWN:
        return true;
    case SDL_FINGERUP:
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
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

void TapeRecorder::observe(const SDL_Event& event, uint64_t frame) {
    auto edge = tapEdgeOf(event);
    if (!edge) return;
    if (*edge) {
        if (_held++ == 0) _tape.events.push_back({frame, true});
    } else if (_held > 0) {
        if (--_held == 0) _tape.events.push_back({frame, false});
    }
}

} // namespace platform
