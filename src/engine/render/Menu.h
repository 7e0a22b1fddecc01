#pragma once
// A layer that turns touches into menu item presses through a one-by-one touch listener
// that swallows the touches it takes: a touch going down on an enabled, visible item
// selects it; moving off unselects it and moving onto another item selects that one;
// releasing activates the item still under the finger, once. Disabled items ignore touches.
// Position default (0, 0); items are placed in the menu's space.
#include "engine/nodes/Scene.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;
class Event;

class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items> static Menu* create(Items*... items) {
        return createWithArray(std::vector<MenuItem*>{items...});
    }
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    // A disabled menu takes no touches (default enabled).
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Whether a touch is being followed right now.
    bool isTracking() const { return _tracking; }

    // Lays the items out in a column (or row) centred on the menu's origin; `padding` in
    // design units between neighbours (default 5).
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void removeChild(Node* child, bool cleanup = true) override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    Menu();

  protected:
    ~Menu() override;
    // The front-most enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    void setSelected(MenuItem* item);

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr; // retained while tracking
    EventListenerTouchOneByOne* _listener = nullptr;
};

} // namespace engine
