#pragma once
// Listeners are registered on the dispatcher either with a node (scene-graph priority: the
// node drawn on top hears first, and the listener pauses, resumes and dies with the node) or
// with a fixed priority (lower first; negative ones before all scene-graph listeners,
// positive ones after).
#include "engine/base/Ref.h"
#include "engine/events/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM, PHYSICS_CONTACT };

    Type getType() const { return _type; }
    // Listeners of one kind share an id: touch and keyboard kinds have fixed ids, a custom
    // listener's id is its event name.
    const std::string& getListenerID() const { return _listenerID; }
    // A disabled listener is skipped but stays registered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

    static const std::string ID_TOUCH_ONE_BY_ONE;
    static const std::string ID_TOUCH_ALL_AT_ONCE;
    static const std::string ID_KEYBOARD;

  protected:
    EventListener(Type type, std::string id) : _type(type), _listenerID(std::move(id)) {}

  private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    bool _removed = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    uint64_t _order = 0;      // registration order, ties between equal priorities
    uint32_t _graphOrder = 0; // drawing position of the node in the last ordering pass
};

// Each touch is offered on its own. A listener claims a touch by returning true from
// onTouchBegan; only then does it get that touch's moves and end. With swallowing on, a
// claimed touch is hidden from the listeners after this one.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    // Touches this listener has claimed and that have not ended.
    const std::vector<Touch*>& getClaimedTouches() const { return _claimed; }

    ~EventListenerTouchOneByOne() override;

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, ID_TOUCH_ONE_BY_ONE) {}
    bool _swallow = false;
    std::vector<Touch*> _claimed; // retained
};

// Gets every touch of a phase together, whatever the one-by-one listeners claimed but did
// not swallow.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

  private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, ID_TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, ID_KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    void invoke(EventCustom* event) {
        if (_callback) _callback(event);
    }

  private:
    EventListenerCustom(const std::string& name, std::function<void(EventCustom*)> cb)
        : EventListener(Type::CUSTOM, name), _callback(std::move(cb)) {}
    std::function<void(EventCustom*)> _callback;
};

// Base for listeners that other engine parts deliver to themselves (physics contacts):
// they register on the dispatcher for ordering, pausing and lifetime, and are found again
// with EventDispatcher::forEachListener.
class EventListenerExternal : public EventListener {
  protected:
    EventListenerExternal(Type type, std::string id) : EventListener(type, std::move(id)) {}
};

} // namespace engine
