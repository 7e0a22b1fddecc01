/*
 * Ties the listener to the physics contact type and its shared ID; the callbacks start empty until
 * the game assigns them.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

namespace engine {

const std::string EventListenerPhysicsContact::LISTENER_ID = "__physics_contact";

EventListenerPhysicsContact::EventListenerPhysicsContact()
    : EventListenerExternal(Type::PHYSICS_CONTACT, LISTENER_ID) {}

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return createWithInit<EventListenerPhysicsContact>();
}

} // namespace engine
