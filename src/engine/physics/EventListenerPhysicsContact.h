#pragma once
// Hears every reported contact of the running scene's physics world, during its step.
// Register it on the event dispatcher like any listener (scene-graph priority pauses it with
// its node). The callbacks may change bodies and nodes; see PhysicsBody.
#include "engine/events/EventListener.h"
#include "engine/physics/PhysicsContact.h"

#include <functional>
#include <string>

namespace engine {

class EventListenerPhysicsContact : public EventListenerExternal {
  public:
    static const std::string LISTENER_ID;
    static EventListenerPhysicsContact* create();

    // Return false to let the two shapes pass through each other until they separate. Every
    // listener is asked; one false is enough.
    std::function<bool(PhysicsContact&)> onContactBegin;
    // Each step while solid shapes touch; false skips the response for this step.
    std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onContactPreSolve;
    // Each step after the response of solid shapes.
    std::function<void(PhysicsContact&, const PhysicsContactPostSolve&)> onContactPostSolve;
    // Once for every begin that was reported, whatever the begin answered.
    std::function<void(PhysicsContact&)> onContactSeparate;

    EventListenerPhysicsContact(); // use create()
    bool init() { return true; }
};

} // namespace engine
