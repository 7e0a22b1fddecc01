#pragma once
#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Node;

// Something attached to a node that lives and dies with it (the physics body is one).
// The owner retains its components.
class Component : public Ref {
  public:
    const std::string& getName() const { return _name; }
    Node* getOwner() const { return _owner; }

    // Called when attached to / detached from `owner`; the owner may or may not be running.
    virtual void onAdd() {}
    virtual void onRemove() {}
    // Called when the owner enters or leaves the running scene (after the owner itself).
    virtual void onEnter() {}
    virtual void onExit() {}
    // True for components that must hear when their owner's place in the scene changes (its
    // transform or any ancestor's, or its parent): see Node::takeMovedNodes.
    virtual bool followsPlacement() const { return false; }

  protected:
    explicit Component(std::string name) : _name(std::move(name)) {}

  private:
    friend class Node;
    std::string _name;
    Node* _owner = nullptr;
};

} // namespace engine
