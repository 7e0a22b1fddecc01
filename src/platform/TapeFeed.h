#pragma once
// Hands a tape to the game as a host's replay does: before each step, every event due by
// then is queued (a tap without a position lands at one point). The desktop and web hosts share it, so a tape
// gives the same result on both.
#include "engine/base/Types.h"
#include "platform/InputTape.h"

#include <cstddef>
#include <cstdint>

namespace engine {
class InputQueue;
} // namespace engine

namespace platform {

class TapeFeed {
  public:
    // `point` in design units; `tape` must outlive the feed.
    TapeFeed(const InputTape& tape, engine::Vec2 point) : _tape(tape), _point(point) {}

    // Queues the events whose frame is at most `frame` (the step about to run).
    void feed(uint64_t frame, engine::InputQueue& queue);
    bool finished() const { return _next >= _tape.events.size(); }

  private:
    const InputTape& _tape;
    engine::Vec2 _point;
    std::size_t _next = 0;
};

} // namespace platform
