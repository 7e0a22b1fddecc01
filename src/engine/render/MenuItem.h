#pragma once
// Something a Menu can select and activate. The base item draws nothing: with a content
// size it is a touch area (the game's pop-ups cover the screen with one). Anchor default
// (0.5, 0.5).
#include "engine/nodes/Node.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool init() override { return init(Callback()); }
    bool init(const Callback& callback);

    // Contract: the touch that selected the item was released on it. The base calls the
    // callback with the item as sender when the item is enabled. The callback may remove
    // the item or its menu; the item stays alive until it returns.
    virtual void activate();
    // Contract: a touch went down on the item or moved back onto it.
    virtual void selected() { _selected = true; }
    // Contract: the touch moved off the item, was released or was cancelled.
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    // A disabled item cannot be selected or activated (default enabled).
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setCallback(const Callback& callback) { _callback = callback; }

    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

    MenuItem();

  protected:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

} // namespace engine
