#pragma once
// Notices the player's tap in the window's raw input (left mouse button, a finger, W, Space,
// Up, a gamepad's A) and writes it down as tape events at the frame it will reach the game.
#include "platform/InputTape.h"

#include <SDL.h>

#include <optional>

namespace platform {

// Down (true) or up (false) when the event presses or releases the tap, else nothing.
std::optional<bool> tapEdgeOf(const SDL_Event& event);

class TapeRecorder {
  public:
    // `frame` is the step the event will be delivered in.
    void observe(const SDL_Event& event, uint64_t frame);
    const InputTape& tape() const { return _tape; }

  private:
    InputTape _tape;
    int _held = 0; // tap sources held at once (a key and the mouse together are one tap)
};

} // namespace platform
