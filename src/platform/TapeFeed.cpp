/*
 * Queues due tape events in order and remembers its place, so none is queued twice.
 */
#include "platform/TapeFeed.h"

namespace platform {

void TapeFeed::feed(uint64_t frame, engine::InputQueue& queue) {
    const auto& events = _tape.events;
    for (; _next < events.size() && events[_next].frame <= frame; ++_next)
        queueTapeEvent(events[_next], queue, _point);
}

} // namespace platform
