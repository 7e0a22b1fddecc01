#pragma once
// A reference-counted holder for a plain value, so that the containers the game state owns
// (the skin catalogue, the level dictionary, the editor's element lists) follow the same
// retain/release rules as nodes: an owning setter retains the new holder and releases the old.
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

#include <utility>

template <class T> class RefBox : public engine::Ref {
  public:
    // Autoreleased, like every create().
    static RefBox* create(T value = T()) {
        auto* box = new RefBox(std::move(value));
        box->autorelease();
        return box;
    }
    T& get() { return _value; }
    const T& get() const { return _value; }

  private:
    explicit RefBox(T value) : _value(std::move(value)) {}
    T _value;
};

// A property-list dictionary held by the game state.
using PlistDict = RefBox<engine::ValueMap>;
// The editor's element lists. Elements are nodes; callers that need the element interface
// cast to their element class.
using ElementArray = RefBox<engine::RefVector<engine::Node>>;
