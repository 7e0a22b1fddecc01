/*
 * Moves a key-driven focus among a screen's items and draws the highlight round the focused one.
 * Direction keys go to move; a press key holds a menu item down until the key comes up and then
 * calls press, while other nodes are pressed at once. Both paths build a fresh candidate list with
 * targets, look nodes up in it with find and ask focusable before using one. They share _focused,
 * _held and _shown, and update redraws while _shown is set, so the highlight keeps up with moving
 * items.
 */
#include "screens/FocusRing.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A node can be visible itself under a hidden parent, so the whole chain up to the root has to
// pass.
bool visibleChain(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A candidate must lie this far along the direction to count as being "there".
constexpr float kMinStep = 1;
// Being off to the side costs this much more than being far along the direction.
constexpr float kSideWeight = 2;
constexpr float kOutline = 4;         // design units around the item
constexpr float kCornerShare = 0.25f; // corner radius, as a share of the ring's shorter side
constexpr int kCornerSteps = 8;       // straight pieces a corner, short enough to join unseen
constexpr float kQuarterTurn = 1.5707963f;

} // namespace

FocusRing* FocusRing::create() {
    return createWithInit<FocusRing>();
}

// The listeners go first because their callbacks capture this ring. Each release here pairs with a
// retain in init, addMenu, addTarget or onKeyPressed; _held is set only if the ring goes while a
// key is still down.
FocusRing::~FocusRing() {
    if (_keys) {
        getEventDispatcher().removeEventListener(_keys);
        _keys->release();
    }
    if (_touches) {
        getEventDispatcher().removeEventListener(_touches);
        _touches->release();
    }
    for (Menu* m : _menus)
        m->release();
    for (Target& t : _extra)
        t.node->release();
    if (_held) _held->release();
}

bool FocusRing::init() {
    if (!Node::init()) return false;
    _highlight = DrawNode::create();
    addChild(_highlight);
    _keys = EventListenerKeyboard::create();
    // The ring keeps its own reference so that the pointer is still good when the destructor
    // removes the listener.
    _keys->retain();
    _keys->onKeyPressed = [this](KeyCode k, Event*) { onKeyPressed(k); };
    _keys->onKeyReleased = [this](KeyCode k, Event*) { onKeyReleased(k); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(_keys, this);
    _touches = EventListenerTouchAllAtOnce::create();
    _touches->retain();
    // Only the highlight goes: _focused stays, so the next direction key can show the ring again
    // on the same item.
    _touches->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) {
        _shown = false;
        redraw();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(_touches, this);
    scheduleUpdate();
    return true;
}

void FocusRing::addMenu(Menu* menu) {
    if (!menu) return;
    menu->retain();
    _menus.push_back(menu);
}

void FocusRing::addTarget(Node* node, std::function<void()> press, std::function<bool()> canFocus,
                          std::function<void()> onFocus) {
    if (!node) return;
    node->retain();
    _extra.push_back({node, std::move(press), std::move(canFocus), std::move(onFocus)});
}

// These pointers are not retained. move only compares them with the nodes in its current list and
// never calls through them. Entries are tried in the order they were added, so several for the
// same node and direction act as a list of preferences.
void FocusRing::setNeighbour(Node* from, Direction direction, Node* to) {
    _neighbours.push_back({from, direction, to});
}

bool FocusRing::isPressKey(KeyCode key) {
    return key == KeyCode::KEY_ENTER || key == KeyCode::KEY_KP_ENTER || key == KeyCode::KEY_SPACE ||
           key == KeyCode::KEY_W || key == KeyCode::KEY_DPAD_CENTER;
}

// The list is made anew on each call, and its lambdas capture plain item and menu pointers, so use
// it at once and don't store it. Menu items come first, in menu and child order, then the extra
// targets; move relies on this order for its fallback start and for equal scores.
std::vector<FocusRing::Target> FocusRing::targets() const {
    std::vector<Target> all;
    for (Menu* menu : _menus) {
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (!item) continue;
            all.push_back({item,
                           [item] { item->activate(); },
                           [this, item, menu] {
                               // The centre decides: an item partly off the screen still counts
                               // while its middle is inside the window.
                               const Rect box = worldBox(item);
                               const Size win = Director::getInstance()->getWinSize();
                               const Vec2 mid(box.getMidX(), box.getMidY());
                               return item->isEnabled() && menu->isEnabled() && visibleChain(item) &&
                                      Rect(0, 0, win.width, win.height).containsPoint(mid);
                           },
                           {}});
        }
    }
    all.insert(all.end(), _extra.begin(), _extra.end());
    return all;
}

// The result points into `all`, so it lasts only as long as the caller's vector.
const FocusRing::Target* FocusRing::find(const std::vector<Target>& all, Node* node) const {
    for (const Target& t : all)
        if (t.node == node) return &t;
    return nullptr;
}

// A canFocus function replaces the default test altogether; visibility and position are then not
// checked here.
bool FocusRing::focusable(const Target& t) const {
    if (t.canFocus) return t.canFocus();
    const Rect box = worldBox(t.node);
    const Size win = Director::getInstance()->getWinSize();
    return visibleChain(t.node) &&
           Rect(0, 0, win.width, win.height).containsPoint({box.getMidX(), box.getMidY()});
}

// Takes the extremes of all four corners because a turned node's opposite corners don't bound it.
// A square of side 100 turned by 45 degrees needs a box about 141 wide.
Rect FocusRing::worldBox(Node* node) const {
    const Rect local(Vec2::ZERO, node->getContentSize());
    const Vec2 corners[] = {node->convertToWorldSpace(local.origin),
                            node->convertToWorldSpace(Vec2(local.getMaxX(), local.getMinY())),
                            node->convertToWorldSpace(Vec2(local.getMinX(), local.getMaxY())),
                            node->convertToWorldSpace(Vec2(local.getMaxX(), local.getMaxY()))};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Null, or a node that is not among the targets, clears the focus and hides the highlight. Whether
// the node may take the focus is left to the caller, as focusable is not asked here. onFocus runs
// before redraw, so a scroll it makes at once is already in the drawn position.
void FocusRing::focus(Node* node) {
    const std::vector<Target> all = targets();
    const Target* t = node ? find(all, node) : nullptr;
    _focused = t ? t->node : nullptr;
    _shown = _focused != nullptr;
    if (t && t->onFocus) t->onFocus();
    redraw();
}

// Tries, in order, the screen's handler, a starting item when no usable focus is shown, the fixed
// neighbours, and then the nearest item by geometry. When it returns false the focus has not
// changed.
bool FocusRing::move(Direction direction) {
    if (_moveHandler && _moveHandler(direction)) return true;
    const std::vector<Target> all = targets();
    const Target* current = _focused ? find(all, _focused) : nullptr;
    if (!current || !focusable(*current) || !_shown) {
        // The first move shows where the focus is instead of moving it.
        const Target* start = _default ? find(all, _default) : nullptr;
        // Without a usable default the first focusable target in list order is the start.
        if (!start || !focusable(*start)) {
            start = nullptr;
            for (const Target& t : all)
                if (focusable(t)) {
                    start = &t;
                    break;
                }
        }
        // A focus that was merely hidden, as by a touch, takes precedence over the default and
        // comes back where it was.
        if (current && focusable(*current) && !_shown) start = current;
        if (!start) return false;
        focus(start->node);
        return true;
    }
    for (const Neighbour& n : _neighbours) {
        if (n.from != _focused || n.direction != direction) continue;
        // A neighbour that can't take the focus now is passed over, and the search goes on to
        // later entries and then to geometry.
        if (const Target* t = find(all, n.to); t && focusable(*t)) {
            focus(t->node);
            return true;
        }
    }
    const Rect from = worldBox(_focused);
    const Vec2 c(from.getMidX(), from.getMidY());
    const Target* best = nullptr;
    float bestScore = 0;
    for (const Target& t : all) {
        if (t.node == _focused || !focusable(t)) continue;
        const Rect box = worldBox(t.node);
        // Distances run from centre to centre in world space, with y growing upwards, so Up takes
        // d.y as it is and Down negates it.
        const Vec2 d(box.getMidX() - c.x, box.getMidY() - c.y);
        float along = 0, side = 0;
        switch (direction) {
        case Direction::Left:
            along = -d.x, side = std::fabs(d.y);
            break;
        case Direction::Right:
            along = d.x, side = std::fabs(d.y);
            break;
        case Direction::Up:
            along = d.y, side = std::fabs(d.x);
            break;
        case Direction::Down:
            along = -d.y, side = std::fabs(d.x);
            break;
        }
        if (along < kMinStep) continue;
        // The lowest score wins. Going right, an item 100 ahead and 60 to the side scores 100 + 2
        // * 60 = 220 and loses to one 200 straight ahead, which scores 200. On equal scores the
        // earlier target stays.
        const float score = along + kSideWeight * side;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    if (!best) return false;
    focus(best->node);
    return true;
}

// Falls back on the default when the focused item is gone or can't be used. The result is true
// once a usable target is found, even if it has no action to run. `t` stays good across the call
// to focus, which builds a list of its own.
bool FocusRing::press() {
    const std::vector<Target> all = targets();
    const Target* t = _focused ? find(all, _focused) : nullptr;
    if (!t || !focusable(*t)) {
        t = _default ? find(all, _default) : nullptr;
        if (!t || !focusable(*t)) return false;
        focus(t->node);
    }
    // The press may replace the scene and with it this ring: keep both alive until it returns.
    retain();
    Node* node = t->node;
    node->retain();
    std::function<void()> action = t->press;
    if (action) action();
    node->release();
    release();
    return true;
}

void FocusRing::onKeyPressed(KeyCode key) {
    switch (key) {
    case KeyCode::KEY_LEFT_ARROW:
    case KeyCode::KEY_DPAD_LEFT:
        move(Direction::Left);
        return;
    case KeyCode::KEY_RIGHT_ARROW:
    case KeyCode::KEY_DPAD_RIGHT:
        move(Direction::Right);
        return;
    case KeyCode::KEY_UP_ARROW:
    case KeyCode::KEY_DPAD_UP:
        move(Direction::Up);
        return;
    case KeyCode::KEY_DOWN_ARROW:
    case KeyCode::KEY_DPAD_DOWN:
        move(Direction::Down);
        return;
    default:
        break;
    }
    // While an item is held, further press keys, repeats included, are ignored, so there is only
    // one item to let go.
    if (!isPressKey(key) || _held) return;
    // A button pressed by a key looks pressed until the key comes up, as under a finger.
    const std::vector<Target> all = targets();
    const Target* t = _focused ? find(all, _focused) : nullptr;
    if (!t || !focusable(*t)) {
        t = _default ? find(all, _default) : nullptr;
        if (!t || !focusable(*t)) return;
        focus(t->node);
    }
    _shown = true;
    // Menu items have a pressed look, so they wait for onKeyReleased to act. Other nodes have none
    // here and are pressed at once.
    if (auto* item = dynamic_cast<MenuItem*>(t->node)) {
        _held = item;
        _held->retain();
        item->selected();
    } else {
        press();
    }
}

void FocusRing::onKeyReleased(KeyCode key) {
    if (!isPressKey(key) || !_held) return;
    MenuItem* item = _held;
    // Cleared before the press, which may end with this ring destroyed; the destructor must not
    // release the item a second time. From here the local pointer carries the reference, and
    // nothing after press touches a member.
    _held = nullptr;
    item->unselected();
    // If the focus moved away while the key was down, the item only loses its pressed look and no
    // press happens.
    if (item == _focused) {
        press();
    }
    item->release();
}

void FocusRing::update(float dt) {
    _pulse += dt;
    if (_shown) redraw();
}

void FocusRing::redraw() {
    _highlight->clear();
    if (!_shown || !_focused) return;
    const Rect box = worldBox(_focused);
    // The box is in world space and the drawing in the ring's own, so the corners are converted in
    // case the ring or a parent is moved.
    const Vec2 lo = convertToNodeSpace(Vec2(box.getMinX() - kOutline, box.getMinY() - kOutline));
    const Vec2 hi = convertToNodeSpace(Vec2(box.getMaxX() + kOutline, box.getMaxY() + kOutline));
    // Swings between 0.5 and 1, about once a second, as 2 * pi / 6 is roughly 1.05.
    const float glow = 0.75f + 0.25f * std::sin(_pulse * 6.0f);
    const Color4F dark(0.05f, 0.05f, 0.1f, 0.55f), light(1, 0.93f, 0.45f, glow);
    // Rounded like the buttons and plates it goes round, its sides joined without notches.
    const float r = std::min(hi.x - lo.x, hi.y - lo.y) * kCornerShare;
    // Listed anticlockwise from the top right, to match the angles below: corner 1, the top left,
    // covers 90 to 180 degrees. For a ring of 200 by 80 the radius is 80 * 0.25 = 20.
    const Vec2 centres[4] = {
        {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}, {hi.x - r, lo.y + r}};
    std::vector<Vec2> outline;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kCornerSteps; ++i) {
            // Both ends of each arc are included, giving 9 points a corner and 36 in all. The
            // straight sides are the segments from one corner's last point to the next one's
            // first, and the modulo below closes the loop.
            const float a = (float(corner) + float(i) / kCornerSteps) * kQuarterTurn;
            outline.push_back(centres[corner] + Vec2(std::cos(a), std::sin(a)) * r);
        }
    // The wider dark line is drawn first, so it stays visible as an edge on both sides of the
    // light one.
    for (const auto& [width, colour] : {std::pair{5.0f, dark}, std::pair{3.0f, light}})
        for (std::size_t i = 0; i < outline.size(); ++i)
            _highlight->drawSegment(outline[i], outline[(i + 1) % outline.size()], width, colour);
}
