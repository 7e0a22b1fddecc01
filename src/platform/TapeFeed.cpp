#include "platform/TapeFeed.h"

#include "engine/events/InputQueue.h"
#include "platform/InputMapper.h"

namespace platform {

void TapeFeed::feed(uint64_t frame, engine::InputQueue& queue) {
    const auto& events = _tape.events;
    for (; _next < events.size() && events[_next].frame <= frame; ++_next) {
        if (events[_next].down) {
            queue.touchBegan(InputMapper::kMouseTouchId, _point);
        } else {
            queue.touchEnded(InputMapper::kMouseTouchId, _point);
        }
    }
}

} // namespace platform
