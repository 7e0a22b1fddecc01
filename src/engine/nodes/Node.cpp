#include "engine/nodes/Node.h"
#include "engine/base/Log.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Component.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine {

namespace {
// Arrival order breaks ties between equal z-orders; it is global so that re-adding a node
// puts it after everything already there.
uint64_t g_nextArrival = 1;
// Bumped when every table forgets every pause at once.
uint32_t g_pauseEpoch = 1;

// Nodes moved since the last takeMovedNodes(); a destroyed node leaves a null slot.
struct MovedNodes {
    std::vector<Node*> nodes;
    std::size_t holes = 0;
};
MovedNodes& movedNodes() {
    static MovedNodes moved;
    return moved;
}
} // namespace

// Entering and leaving the stage walk every child, and a level has thousands; copying the
// list (a retain and release per child) for each of the four walks cost more than the hooks.
// A walk reads the live list until something changes it, and only then takes the copy.
struct Node::ChildWalk {
    ChildWalk* outer;
    std::optional<RefVector<Node>> kept; // the list as the walk began, once it changed
};

// A level's elements were made one after another, each with its pictures, body and strings,
// so neighbouring children lie kilobytes apart and no hardware prefetcher follows them: every
// walk over the tree (entering, leaving, cleaning up, destroying) waited on memory for nearly
// every node in turn. Asking a few siblings ahead, and for the children of a nearer one whose
// own line has arrived by then, overlaps those waits. The lines asked for are the ones a walk
// reads: the object's table pointer and the tree fields.
namespace {
constexpr std::size_t kPrefetchFar = 8;
constexpr std::size_t kPrefetchNear = 4;
constexpr std::size_t kPrefetchGrandchildren = 8;
} // namespace

// Asks for list[far] and for the children of list[near], whose own line was asked for a few
// steps before; an index past either end asks for nothing.
void Node::prefetchAround(const std::vector<Node*>& list, std::size_t far, std::size_t near) {
    auto lines = [](const Node* n) {
        __builtin_prefetch(n);
        __builtin_prefetch(&n->_parent);
        __builtin_prefetch(&n->_walks);
    };
    const std::size_t n = list.size();
    if (far < n) lines(list[far]);
    if (near < n) {
        const Node* node = list[near];
        const std::vector<Node*>& grandchildren = node->_children.raw();
        const std::size_t count = std::min(grandchildren.size(), kPrefetchGrandchildren);
        for (std::size_t k = 0; k < count; ++k)
            lines(grandchildren[k]);
        if (!node->_components.empty()) __builtin_prefetch(node->_components[0]);
    }
}

void Node::prefetchAhead(const std::vector<Node*>& list, std::size_t i) {
    prefetchAround(list, i + kPrefetchFar, i + kPrefetchNear);
}

void Node::prefetchBehind(const std::vector<Node*>& list, std::size_t i) {
    // Unsigned: an index before the front wraps past the back and asks for nothing.
    prefetchAround(list, i - kPrefetchFar, i - kPrefetchNear);
}

template <class F> void Node::walkChildren(F&& fn) {
    ChildWalk walk{_walks, std::nullopt};
    _walks = &walk;
    struct Done {
        Node* node;
        ChildWalk* walk;
        ~Done() { node->_walks = walk->outer; }
    } done{this, &walk};
    for (std::size_t i = 0;; ++i) {
        const RefVector<Node>& list = walk.kept ? *walk.kept : _children;
        if (i >= list.size()) break;
        prefetchAhead(list.raw(), i);
        Node* child = list[i];
        if (child->_parent == this) fn(child);
    }
}

void Node::keepChildrenForWalks() {
    for (ChildWalk* w = _walks; w && !w->kept; w = w->outer)
        w->kept.emplace(_children);
}

Node::Node() = default;

Node::~Node() {
    // Whatever still refers to this node by address must forget it before it goes.
    Director* director = Director::getInstance();
    if (_entriesIn & kEntriesInActions) director->getActionManager().removeAllActionsFromTarget(this);
    if (mayBeScheduled()) director->getScheduler().unscheduleAllForTarget(this);
    if (_entriesIn & kEntriesInListeners) director->getEventDispatcher().removeEventListenersForTarget(this);
    if (_movedSlot >= 0) {
        MovedNodes& moved = movedNodes();
        moved.nodes[static_cast<std::size_t>(_movedSlot)] = nullptr;
        ++moved.holes;
    }
    for (Node* child : _children)
        child->_parent = nullptr;
    for (Component* c : _components) {
        c->onRemove();
        c->_owner = nullptr;
    }
    // What the members' destructors would do, in the same order (components, then children),
    // with the children asked for ahead of their turn.
    _components.clear();
    std::vector<Node*> children;
    children.swap(_children.raw());
    for (std::size_t i = 0; i < children.size(); ++i) {
        prefetchAhead(children, i);
        children[i]->release();
    }
}

Node* Node::create() {
    return createWithInit<Node>();
}

bool Node::init() {
    return true;
}

// ---- transform ----

void Node::markTransformDirty() {
    _transformDirty = true;
    ++_transformVersion;
    // Off stage no body below is in a world; joining one places it.
    if (_followers > 0 && _running) noteMoved();
}

void Node::noteMoved() {
    if (_movedSlot >= 0) return;
    MovedNodes& moved = movedNodes();
    // Nodes that move while nobody takes the list (no world steps) must not grow it for ever.
    if (moved.holes > 64 && moved.holes * 2 > moved.nodes.size()) {
        std::erase(moved.nodes, nullptr);
        for (std::size_t i = 0; i < moved.nodes.size(); ++i)
            moved.nodes[i]->_movedSlot = static_cast<int>(i);
        moved.holes = 0;
    }
    _movedSlot = static_cast<int>(moved.nodes.size());
    moved.nodes.push_back(this);
}

void Node::takeMovedNodes(std::vector<Node*>& out) {
    MovedNodes& moved = movedNodes();
    out.clear();
    out.swap(moved.nodes);
    moved.holes = 0;
    std::erase(out, nullptr);
    for (Node* n : out)
        n->_movedSlot = -1;
}

void Node::addFollowers(int count) {
    for (Node* n = this; n; n = n->_parent)
        n->_followers += count;
}

void Node::collectPlacementFollowers(const Node* stopAt, std::vector<Component*>& out) const {
    if (_followers <= 0 || this == stopAt) return;
    for (Component* c : _components)
        if (c->followsPlacement()) out.push_back(c);
    for (Node* child : _children)
        child->collectPlacementFollowers(stopAt, out);
}

void Node::setPosition(const Vec2& position) {
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy) {
    if (_scaleX == sx && _scaleY == sy) return;
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, _scaleY);
}
void Node::setScaleY(float sy) {
    setScale(_scaleX, sy);
}

void Node::setRotation(float degrees) {
    if (_rotation == degrees) return;
    _rotation = degrees;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // Clockwise degrees with y up: a positive angle turns +x towards -y. A node that
        // moves keeps its turn, so the cosine and sine of the last turn are kept.
        if (_rotation != _turnedFor) {
            double rad = -static_cast<double>(_rotation) * std::numbers::pi / 180.0;
            _turnCos = 1;
            _turnSin = 0;
            if (_rotation != 0) {
                _turnCos = static_cast<float>(std::cos(rad));
                _turnSin = static_cast<float>(std::sin(rad));
            }
            _turnedFor = _rotation;
        }
        const float cs = _turnCos, sn = _turnSin;
        Vec2 anchor = getAnchorPointInPoints();
        Vec2 pos = _position;
        // The anchor is the point that sits at `position` and about which the node scales and
        // turns; with the anchor ignored the content's origin sits there instead.
        AffineTransform t;
        t.a = cs * _scaleX;
        t.b = sn * _scaleX;
        t.c = -sn * _scaleY;
        t.d = cs * _scaleY;
        if (_ignoreAnchorPointForPosition) {
            pos = pos + anchor;
        }
        t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// ---- colour ----

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parent = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parent);
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    uint8_t parent = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parent);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    propagateColor();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    propagateOpacity();
}

void Node::propagateColor() {
    if (!_cascadeColor) return;
    for (Node* child : _children)
        child->updateDisplayedColor(_displayedColor);
}

void Node::propagateOpacity() {
    if (!_cascadeOpacity) return;
    for (Node* child : _children)
        child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColor == enabled) return;
    _cascadeColor = enabled;
    Color3B c = enabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children)
        child->updateDisplayedColor(c);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacity == enabled) return;
    _cascadeOpacity = enabled;
    uint8_t o = enabled ? _displayedOpacity : 255;
    for (Node* child : _children)
        child->updateDisplayedOpacity(o);
}

// ---- tree ----

void Node::addChild(Node* child) {
    addChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!child || child == this) return;
    if (child->_parent) {
        log(LogLevel::Warning, "Node::addChild: the child already has a parent; removing it there first");
        child->retain();
        child->removeFromParentAndCleanup(false);
        child->autorelease();
    }
    keepChildrenForWalks();
    _children.pushBack(child);
    child->_parent = this;
    if (child->_followers > 0) addFollowers(child->_followers);
    if (child->_hooksBelow || child->_entriesBelow) addBelow(child->_hooksBelow, child->_entriesBelow);
    child->_localZOrder = z;
    child->_orderOfArrival = g_nextArrival++;
    _reorderDirty = true;
    if (_cascadeColor) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacity) child->updateDisplayedOpacity(_displayedOpacity);
    // A child added while this node leaves stays off stage with it.
    if (_running && !_leaving) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // A node is a child once; what comes and goes during play (effects, pop-ups) was added
    // last, so it is looked for from the back of a level's thousands of children.
    std::ptrdiff_t index = _children.getLastIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::detachChild(Node* child, std::ptrdiff_t index, bool cleanup) {
    // Keep the child alive through its exit hooks even if they drop other references.
    child->retain();
    // Not twice: a child may have left already with this node, which is still leaving.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    if (child->_parent == this) {
        if (child->_followers > 0) addFollowers(-child->_followers);
        if (child->_hooksBelow || child->_entriesBelow)
            addBelow(-int64_t(child->_hooksBelow), -int64_t(child->_entriesBelow));
    }
    child->_parent = nullptr;
    // The index may have moved if the exit hooks removed siblings.
    std::ptrdiff_t now = _children.getLastIndex(child);
    if (now < 0) now = index;
    if (now >= 0 && static_cast<std::size_t>(now) < _children.size() &&
        _children[static_cast<std::size_t>(now)] == child) {
        keepChildrenForWalks();
        _children.erase(static_cast<std::size_t>(now));
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty())
        detachChild(_children.back(), static_cast<std::ptrdiff_t>(_children.size() - 1), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) _parent->_reorderDirty = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_orderOfArrival = g_nextArrival++;
    child->_localZOrder = localZOrder;
    _reorderDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    keepChildrenForWalks();
    auto& v = _children.raw();
    std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent)
        n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- life cycle ----

void Node::onEnter() {
    _running = true;
    resume();
    for (Component* c : _components)
        c->onEnter();
    walkChildren([](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    if (_hooksBelow == 0) return;
    walkChildren([](Node* child) {
        if (child->_hooksBelow) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    if (_hooksBelow == 0) return;
    walkChildren([](Node* child) {
        if (child->_hooksBelow) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    _leaving = true;
    walkChildren([](Node* child) { child->onExit(); });
    for (Component* c : _components)
        c->onExit();
    pause();
    _leaving = false;
    _running = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Last child first: the exit walk that comes before a cleanup ended at the back of the
    // tree, so those nodes are still in the cache, and the front, where destruction begins,
    // is the part this walk touches last.
    const std::vector<Node*>& children = _children.raw();
    for (std::size_t i = children.size(); i-- > 0;) {
        if (i >= children.size()) continue; // a child's cleanup removed others
        prefetchBehind(children, i);
        if (needsCleanup(children[i])) children[i]->cleanup();
    }
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    AffineTransform t = getNodeToParentTransform().concat(parentTransform);
    sortAllChildren();
    std::size_t i = 0, n = _children.size();
    for (; i < n && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, t);
    draw(renderer, t);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, t);
}

// ---- scheduling ----

Scheduler& Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager& Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher& Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

Scheduler& Node::schedulerForNewEntry() {
    markEntries(kEntriesInSchedules);
    return getScheduler();
}

void Node::markEntries(uint8_t table) {
    if (_entriesIn == 0) addBelow(0, 1);
    _entriesIn |= table;
}

void Node::addBelow(int64_t hooks, int64_t entries) {
    for (Node* n = this; n; n = n->_parent) {
        n->_hooksBelow = static_cast<uint32_t>(n->_hooksBelow + hooks);
        n->_entriesBelow = static_cast<uint32_t>(n->_entriesBelow + entries);
    }
}

void Node::scheduleUpdate() {
    schedulerForNewEntry().scheduleUpdate(static_cast<void*>(this), 0, startsPaused(kHeldSchedules),
                                          [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (mayBeScheduled()) getScheduler().unscheduleUpdate(this);
}

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    schedulerForNewEntry().schedule(std::move(callback), static_cast<void*>(this), interval,
                                    Scheduler::REPEAT_FOREVER, 0.f, startsPaused(kHeldSchedules), key);
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    schedulerForNewEntry().schedule(std::move(callback), static_cast<void*>(this), interval, repeat, delay,
                                    startsPaused(kHeldSchedules), key);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    schedulerForNewEntry().schedule(std::move(callback), static_cast<void*>(this), 0.f, 0, delay,
                                    startsPaused(kHeldSchedules), key);
}

void Node::unschedule(const std::string& key) {
    if (mayBeScheduled()) getScheduler().unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return mayBeScheduled() && getScheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    // The scheduler forgets the pause along with the schedules.
    _heldIn &= uint8_t(~kHeldSchedules);
    // The mark stays: whatever schedules next goes to the same table.
    if (mayBeScheduled()) getScheduler().unscheduleAllForTarget(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    getActionManager().addAction(action, this, startsPaused(kHeldActions));
    return action;
}

void Node::stopAction(Action* action) {
    getActionManager().removeAction(action);
}
void Node::stopAllActions() {
    // The action manager forgets the pause along with the actions.
    _heldIn &= uint8_t(~kHeldActions);
    // The mark stays: a stopping action may start another.
    if (_entriesIn & kEntriesInActions) getActionManager().removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    getActionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    getActionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager().getNumberOfRunningActionsInTarget(this);
}

bool Node::holdsPaused(uint8_t table) const {
    return (_heldIn & table) && _heldEpoch == g_pauseEpoch;
}

void Node::forgetAllPauses() {
    ++g_pauseEpoch;
}

void Node::pause() {
    // The tables pause what they hold of the node; the node itself remembers the pause for
    // what it adds later. A node leaving the stage needs no memory (it passes !_running), so
    // it keeps whatever it had.
    if (!_leaving) {
        _heldIn = kHeldAll;
        _heldEpoch = g_pauseEpoch;
    }
    if (mayBeScheduled()) getScheduler().pauseTarget(this, false);
    if (_entriesIn & kEntriesInActions) getActionManager().pauseTarget(this, false);
    if (_entriesIn & kEntriesInListeners)
        getEventDispatcher().pauseEventListenersForTarget(this, false, false);
}

void Node::resume() {
    _heldIn = 0;
    if (mayBeScheduled()) getScheduler().resumeTarget(this);
    if (_entriesIn & kEntriesInActions) getActionManager().resumeTarget(this);
    if (_entriesIn & kEntriesInListeners) getEventDispatcher().resumeEventListenersForTarget(this);
}

// ---- components ----

void Node::addComponent(Component* component) {
    if (!component || component->_owner) return;
    _components.pushBack(component);
    component->_owner = this;
    if (component->followsPlacement()) addFollowers(1);
    component->onAdd();
    if (_running) component->onEnter();
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : _components)
        if (c->getName() == name) return c;
    return nullptr;
}

bool Node::removeComponent(const std::string& name) {
    Component* c = getComponent(name);
    if (!c) return false;
    c->retain();
    if (_running) c->onExit();
    c->onRemove();
    c->_owner = nullptr;
    _components.eraseObject(c);
    if (c->followsPlacement()) addFollowers(-1);
    c->release();
    return true;
}

} // namespace engine
