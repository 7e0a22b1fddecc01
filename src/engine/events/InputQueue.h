#pragma once
// Input that arrives between frames (from the window, a gamepad, a test or a tape) waits
// here and is delivered, in arrival order, at the start of the next fixed step, so a tap
// acts on the very next frame whatever the display does.
#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"

#include <vector>

namespace engine {

class EventDispatcher;
class Touch;

class InputQueue {
  public:
    InputQueue();
    ~InputQueue();
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    // Locations in design units. A touch id stays valid from began to ended/cancelled.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // The mouse wheel turned `notches` (positive: away from the user, to scroll up). Delivered
    // as the custom event kMouseScrollEvent whose user data points to the float notches.
    void scrolled(float notches);
    static constexpr const char* kMouseScrollEvent = "engine.mouseScroll";

    // Delivers everything queued so far to `dispatcher`, as touch and keyboard events.
    void flush(EventDispatcher& dispatcher);
    bool empty() const { return _pending.empty(); }
    // Touches that began and have not ended yet.
    std::size_t activeTouchCount() const;
    // Drops queued input and forgets active touches without telling any listener (for
    // tests and engine resets).
    void clear();

  private:
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Scrolled };
    struct Item {
        Kind kind;
        int id;
        Vec2 location;
        KeyCode key;
    };
    std::vector<Item> _pending;
    std::vector<Item> _delivering;
    std::vector<Touch*> _active; // retained
};

} // namespace engine
