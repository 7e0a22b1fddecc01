/*
 * Pairs the set-up and removal of a screen's keyboard listener, whose pointer the screen keeps
 * between the two calls.
 */
#include "screens/ScreenKeys.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"

using namespace engine;

EventListenerKeyboard* addScreenKeyListener(Node* owner, ScreenKeyCallback pressed,
                                            ScreenKeyCallback released) {
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    // This reference belongs to the caller until removeScreenKeyListener() gives it back.
    listener->retain();
    listener->onKeyPressed = std::move(pressed);
    listener->onKeyReleased = std::move(released);
    owner->getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    return listener;
}

void removeScreenKeyListener(Node* owner, EventListenerKeyboard*& listener) {
    // Null means nothing is registered, so a second removal does nothing.
    if (!listener) return;
    owner->getEventDispatcher().removeEventListener(listener);
    listener->release();
    listener = nullptr;
}
