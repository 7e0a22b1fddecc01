#pragma once
// Delivers touches, keys and custom events to listeners in priority order.
//
// Order for one event: fixed priorities below 0 (lowest first), then scene-graph listeners
// with the front-most node first (the reverse of drawing order), then fixed priorities
// above 0. Listeners that are paused (their node is off stage or paused), disabled or
// removed are skipped. Listeners added while an event is being delivered first hear the
// next event; listeners removed during delivery are skipped at once. A fixed priority of 0
// is taken as 1 (with a warning). Scene-graph order is worked out from the running scene at
// each delivery; listeners whose node is running outside it come last.
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace engine {

class Node;

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener. A listener can be registered only once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (0 is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    // For listeners their owner retained: removes each one that is set and drops that reference.
    void removeHeldEventListeners(std::initializer_list<EventListener*> listeners);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // A node is remembered as paused, so that listeners it adds later start paused, unless
    // `rememberIfIdle` is false and it has none (off stage its new listeners wait anyway).
    void pauseEventListenersForTarget(Node* node, bool recursive = false, bool rememberIfIdle = true);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // Turns delivery of touches and keys on or off (off during scene transitions). Custom
    // events always go through: game state changes must not be lost to a fade.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Visits the active listeners with `listenerID` in delivery order until `visit` returns
    // true. For engine parts that call their own listener kinds (physics contacts).
    void forEachListener(const std::string& listenerID, const std::function<bool(EventListener*)>& visit);
    // Whether any listener with `listenerID` passes `test`, whether it is paused or not: lets
    // such a part skip a delivery nobody would act on (much cheaper than delivering).
    bool anyListener(const std::string& listenerID, bool (*test)(const EventListener*)) const;

    std::size_t getListenerCount() const;

  private:
    struct Impl;
    Impl* _impl;
    bool _enabled = true;
};

} // namespace engine
