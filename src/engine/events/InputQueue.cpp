/*
 * Collects input as it arrives and turns it into events when flushed, in the order it came. One
 * touch object per id lives in _active, with a reference held, from its beginning to its end or
 * cancel, so listeners see the same object throughout. Queued items name a touch by id, and the
 * object is looked up only at delivery.
 */
#include "engine/events/InputQueue.h"

#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"

#include <algorithm>

namespace engine {

InputQueue::InputQueue() = default;

InputQueue::~InputQueue() {
    clear();
}

void InputQueue::touchBegan(int id, const Vec2& location) {
    _pending.push_back({Kind::TouchBegan, id, location, KeyCode::KEY_NONE});
}
void InputQueue::touchMoved(int id, const Vec2& location) {
    _pending.push_back({Kind::TouchMoved, id, location, KeyCode::KEY_NONE});
}
void InputQueue::touchEnded(int id, const Vec2& location) {
    _pending.push_back({Kind::TouchEnded, id, location, KeyCode::KEY_NONE});
}
void InputQueue::touchCancelled(int id, const Vec2& location) {
    _pending.push_back({Kind::TouchCancelled, id, location, KeyCode::KEY_NONE});
}
void InputQueue::keyPressed(KeyCode key) {
    _pending.push_back({Kind::KeyPressed, 0, {}, key});
}
void InputQueue::keyReleased(KeyCode key) {
    _pending.push_back({Kind::KeyReleased, 0, {}, key});
}

// The notches travel in location.x, where flush() reads them back.
void InputQueue::scrolled(float notches) {
    _pending.push_back({Kind::Scrolled, 0, {notches, 0}, KeyCode::KEY_NONE});
}

std::size_t InputQueue::activeTouchCount() const {
    return _active.size();
}

// Sends no cancel events; a listener that claimed a touch keeps its own reference to it.
void InputQueue::clear() {
    _pending.clear();
    std::vector<Touch*> active;
    active.swap(_active);
    for (Touch* t : active)
        t->release();
}

void InputQueue::flush(EventDispatcher& dispatcher) {
    // Listeners may queue more input while we deliver (a tool replaying a tape); that waits
    // for the next frame.
    _delivering.clear();
    // Clearing before the swap hands _pending an empty vector that keeps its capacity.
    _delivering.swap(_pending);
    for (const Item& item : _delivering) {
        // Searched afresh for each item, as earlier items change _active. Keys and scrolls carry
        // id 0 and ignore the result.
        auto found =
            std::find_if(_active.begin(), _active.end(), [&](Touch* t) { return t->getID() == item.id; });
        Touch* touch = found == _active.end() ? nullptr : *found;
        switch (item.kind) {
        case Kind::TouchBegan: {
            if (touch) {
                // The host lost an end; close the old touch so listeners do not keep it.
                logf(LogLevel::Warning, "InputQueue: touch %d began twice; cancelling the first", item.id);
                EventTouch cancel(EventTouch::EventCode::CANCELLED, {touch});
                dispatcher.dispatchEvent(&cancel);
                // Searched again, because listeners ran during the dispatch and found may no
                // longer be valid.
                _active.erase(std::find(_active.begin(), _active.end(), touch));
                touch->release();
            }
            Touch* t = Touch::create(item.id, item.location);
            // This reference belongs to _active; the touch's end, its cancel or clear() gives it
            // back.
            t->retain();
            _active.push_back(t);
            EventTouch ev(EventTouch::EventCode::BEGAN, {t});
            dispatcher.dispatchEvent(&ev);
            break;
        }
        case Kind::TouchMoved: {
            if (!touch) break; // a move of a touch that never began: nothing to move
            touch->moveTo(item.location);
            EventTouch ev(EventTouch::EventCode::MOVED, {touch});
            dispatcher.dispatchEvent(&ev);
            break;
        }
        case Kind::TouchEnded:
        case Kind::TouchCancelled: {
            if (!touch) break;
            // An end on the same spot keeps the last delta: after a move from x 10 to 14, an end
            // at 14 still reports 4, where moving again would make it 0.
            if (touch->getLocation() != item.location) touch->moveTo(item.location);
            // Erased while found is still valid, before listeners run, so during the callbacks the
            // touch no longer counts as active. The reference lasts until the release below.
            _active.erase(found);
            EventTouch ev(item.kind == Kind::TouchEnded ? EventTouch::EventCode::ENDED
                                                        : EventTouch::EventCode::CANCELLED,
                          {touch});
            dispatcher.dispatchEvent(&ev);
            touch->release();
            break;
        }
        case Kind::KeyPressed:
        case Kind::KeyReleased: {
            EventKeyboard ev(item.key, item.kind == Kind::KeyPressed);
            dispatcher.dispatchEvent(&ev);
            break;
        }
        case Kind::Scrolled: {
            // Listeners get a pointer to this local, which is good only during the call.
            float notches = item.location.x;
            dispatcher.dispatchCustomEvent(kMouseScrollEvent, &notches);
            break;
        }
        }
    }
    _delivering.clear();
}

} // namespace engine
