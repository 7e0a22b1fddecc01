/*
 * Remembers the keys pressed since the pop-up opened in a set that both callbacks share.
 */
#include "editor/PopupKeys.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"

#include <memory>
#include <set>

using namespace engine;

EventListenerKeyboard* addPopupKeys(Node* owner, std::function<void(KeyCode)> onKey) {
    auto* keys = EventListenerKeyboard::create();
    keys->retain();
    auto down = std::make_shared<std::set<KeyCode>>();
    keys->onKeyPressed = [down](KeyCode k, Event*) { down->insert(k); };
    keys->onKeyReleased = [down, onKey = std::move(onKey)](KeyCode k, Event*) {
        // erase returns 0 for a key whose press was not heard here, so its release is dropped.
        if (down->erase(k)) onKey(k);
    };
    owner->getEventDispatcher().addEventListenerWithFixedPriority(keys, -2);
    return keys;
}

// Clears the caller's pointer, so a second call does nothing.
void removePopupKeys(Node* owner, EventListenerKeyboard*& keys) {
    if (!keys) return;
    owner->getEventDispatcher().removeEventListener(keys);
    keys->release();
    keys = nullptr;
}
