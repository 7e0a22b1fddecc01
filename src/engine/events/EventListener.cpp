/*
 * Creates the listener kinds and defines the ids that tie the touch and keyboard kinds to their
 * lists in the dispatcher. The factories return autoreleased objects, so a listener lasts only if
 * it is registered or retained.
 */
#include "engine/events/EventListener.h"

namespace engine {

// Custom event names are keys in the same map, so a name must not equal one of these ids: delivery
// casts listeners by id.
const std::string EventListener::ID_TOUCH_ONE_BY_ONE = "__touch_one_by_one";
const std::string EventListener::ID_TOUCH_ALL_AT_ONCE = "__touch_all_at_once";
const std::string EventListener::ID_KEYBOARD = "__keyboard";

// Listener constructors are private to their classes, so the factories build them here
// instead of through createWithInit.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// Gives back the references taken in dispatchTouch for claims that are still open.
EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
    for (Touch* t : _claimed)
        t->release();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom(eventName, std::move(callback));
    l->autorelease();
    return l;
}

} // namespace engine
