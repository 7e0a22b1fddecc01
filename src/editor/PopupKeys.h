#pragma once
// The keys of an editor pop-up: `onKey` hears the release of a key that went down while the
// pop-up was open. The key that opened it comes up after it appears, and must not close it.
// Registered before the drawing surface's listener, which leaves keys alone meanwhile.
#include "engine/events/KeyCode.h"

#include <functional>

namespace engine {
class EventListenerKeyboard;
class Node;
} // namespace engine

// Retained and registered; the owner removes and releases it (removePopupKeys) when it goes.
engine::EventListenerKeyboard* addPopupKeys(engine::Node* owner, std::function<void(engine::KeyCode)> onKey);
void removePopupKeys(engine::Node* owner, engine::EventListenerKeyboard*& keys);
