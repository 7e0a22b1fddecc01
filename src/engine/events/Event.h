/*
 * Carries input and messages from the code that raises them to the listeners that hear them. An
 * event's type is fixed at construction and tells the dispatcher which subclass to cast to, while
 * its stop flag and current target change as it travels from listener to listener. A touch
 * outlives single events: it is moved between them and holds where it started, where it was and
 * where it is.
 */
#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"

#include <string>
#include <vector>

namespace engine {

class Node;

// One finger (or the mouse). Locations are in design units, y up.
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);
    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& location) {
        // The order matters: moving from (2,3) to (5,7) must leave (2,3) as the previous location,
        // for a delta of (3,4).
        _previous = _location;
        _location = location;
    }

  private:
    Touch() = default;
    int _id = 0;
    Vec2 _location, _previous, _start;
};

class Event {
  public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM, PHYSICS_CONTACT };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    // Listeners after the current one do not get the event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called (null for fixed priority).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }

  private:
    Type _type;
    // Nothing resets this, so a stopped event stays stopped if it is dispatched again.
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}
    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

  private:
    EventCode _code;
    // Plain pointers: the event does not retain its touches, so the sender must keep them alive.
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

  private:
    KeyCode _key;
    bool _pressed;
};

class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::CUSTOM), _name(std::move(name)), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }
    void setUserData(void* d) { _userData = d; }

  private:
    std::string _name;
    // Not owned; sender and listeners must agree on the type behind it.
    void* _userData;
};

} // namespace engine
