#pragma once
// Every screen hears its keys the same way: one keyboard listener at fixed priority -1 (ahead
// of the scene graph, so the back key is the screen's before any button's), held by the
// screen and removed when it goes.
#include "engine/events/KeyCode.h"

#include <functional>

namespace engine {
class Event;
class EventListenerKeyboard;
class Node;
} // namespace engine

using ScreenKeyCallback = std::function<void(engine::KeyCode, engine::Event*)>;

// Registers and retains the listener; `owner` reaches the event dispatcher.
engine::EventListenerKeyboard* addScreenKeyListener(engine::Node* owner, ScreenKeyCallback pressed,
                                                    ScreenKeyCallback released);
// Unregisters and releases it, leaving null.
void removeScreenKeyListener(engine::Node* owner, engine::EventListenerKeyboard*& listener);
