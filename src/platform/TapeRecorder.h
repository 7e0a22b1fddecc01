#pragma once
// Writes the player's input down as a tape, at the frame each event will reach the game:
// the level's tap keys (W, Space, Up, a gamepad's A) as plain taps, the left mouse button and
// the first finger as touches with their position in design units (and their moves), and
// the other keys the game knows (Escape, Return, arrows, the gamepad's B and d-pad) as keys.
#include "platform/InputMapper.h"
#include "platform/InputTape.h"

#include <SDL.h>

#include <optional>

namespace platform {

// Down (true) or up (false) when the event presses or releases a tap key, else nothing.
std::optional<bool> tapEdgeOf(const SDL_Event& event);

class TapeRecorder {
  public:
    // `toDesign` maps window coordinates to design units as the input mapper does; fingers
    // arrive normalised to `windowW` x `windowH`.
    TapeRecorder(InputMapper::WindowToDesign toDesign, float windowW, float windowH)
        : _toDesign(std::move(toDesign)), _windowW(windowW), _windowH(windowH) {}

    // `frame` is the step the event will be delivered in.
    void observe(const SDL_Event& event, uint64_t frame);
    const InputTape& tape() const { return _tape; }

  private:
    void touch(uint64_t frame, bool down, engine::Vec2 at);
    void tap(uint64_t frame, bool down);
    void move(uint64_t frame, engine::Vec2 at);

    InputMapper::WindowToDesign _toDesign;
    float _windowW, _windowH;
    InputTape _tape;
    int _held = 0;                 // tap keys held at once (a key and the mouse together are one tap)
    bool _tapeDown = false;        // the tape's touch is down
    bool _tapeByKey = false;       // ... and a tap key put it down
    bool _pointerDown = false;     // the mouse button or the followed finger is down
    bool _pointerRecorded = false; // ... and its touch is on the tape
    SDL_FingerID _finger = -1;     // the finger being followed, when it is one
};

} // namespace platform
