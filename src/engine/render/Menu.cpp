/*
 * Follows one touch at a time from press to release and keeps at most one item selected. A press
 * on an item starts tracking, moves pass the selection on, and release or cancel ends tracking and
 * clears the selection, with release also activating the item. While tracking, _selectedItem may
 * be null because the finger has slid off. Selection changes go through setSelected(), which pairs
 * the selected() and unselected() calls with the reference the menu holds.
 */
#include "engine/render/Menu.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/HitTest.h"
#include "engine/render/MenuItem.h"

namespace engine {

Menu::Menu() = default;

Menu::~Menu() {
    if (_selectedItem) _selectedItem->release();
}

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createWithInit<Menu>(items);
}

bool Menu::init() {
    return init(std::vector<MenuItem*>{});
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Rising z orders put later entries in front of earlier ones; null entries are skipped without
    // using up a number.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const auto& children = getChildren();
    // Front-most first: the reverse of drawing order.
    for (std::size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (isTouchOnNode(*item, touch)) return item;
    }
    return nullptr;
}

void Menu::setSelected(MenuItem* item) {
    if (item == _selectedItem) return;
    // The old item is told before its reference is given up, since that reference may be the last
    // one.
    if (_selectedItem) _selectedItem->unselected();
    setRetained(_selectedItem, item);
    if (_selectedItem) _selectedItem->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is followed, so it cannot take over the
    // selection.
    if (!_enabled || _tracking) return false;
    // A hidden ancestor hides the menu too, which the per-item check in itemForTouch() would not
    // notice.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // Items shown under a sorted order: make sure the front-most is the one found.
    sortAllChildren();
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _tracking = true;
    setSelected(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    // Null when the finger is off the items; tracking goes on, so sliding back selects again.
    setSelected(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    _tracking = false;
    MenuItem* item = _selectedItem;
    if (!item) return;
    // The activation may tear the menu down; keep both alive until it is done.
    retain();
    item->retain();
    // Cleared before the callback runs, so that it finds the menu idle. This drops the menu's
    // reference to the item, hence the separate retain above.
    setSelected(nullptr);
    item->activate();
    item->release();
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!_tracking) return;
    _tracking = false;
    setSelected(nullptr);
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == _selectedItem) {
        // Removing the selected item also ends the touch: its later moves and release are ignored
        // and nothing is activated.
        _tracking = false;
        setSelected(nullptr);
    }
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically(float padding) {
    // The loop adds one padding per child but there is one gap fewer, hence the negative start.
    // Heights 40 and 20 with padding 5 total 65, so y starts at 32.5 and the positions are 12.5
    // and -22.5. These are centres, which suits the middle anchor items have by default.
    float total = -padding;
    for (Node* c : getChildren())
        total += c->getContentSize().height * c->getScaleY() + padding;
    float y = total / 2;
    for (Node* c : getChildren()) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float total = -padding;
    for (Node* c : getChildren())
        total += c->getContentSize().width * c->getScaleX() + padding;
    // Runs left to right: widths 40 and 20 with padding 5 give positions -12.5 and 22.5.
    float x = -total / 2;
    for (Node* c : getChildren()) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace engine
