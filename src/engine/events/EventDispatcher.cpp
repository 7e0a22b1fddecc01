/*
 * Keeps the registered listeners in one list per listener id and calls them in order for each
 * event. Adding takes a reference and numbers the listener; delivery copies the list into a buffer
 * for its nesting level, then calls the listeners still eligible. While a delivery runs, additions
 * and final releases are queued and removed slots are only nulled; the outermost delivery sweeps
 * these up at its end. Touches go first to the listeners that take them singly, and what those did
 * not swallow goes on as a group. Pausing works per node, through an index from node to listeners.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/PointerMap.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

namespace engine {

// Outside a sweep, a registered listener sits either in its list or in toAdd, never in both, and
// the dispatcher holds one reference for that registration.
struct EventDispatcher::Impl {
    struct List {
        std::vector<EventListener*> fixed; // sorted by (priority, order); null = removed mid-delivery
        std::vector<EventListener*> graph; // in registration order until sorted for a delivery
    };

    std::unordered_map<std::string, List> lists; // never erased from, so a List stays put
    // The list last looked up: physics contacts are delivered many times a frame, and hashing
    // the name each time cost more than the delivery.
    mutable std::string lastId;
    mutable List* lastList = nullptr;

    List* findList(const std::string& id) const {
        if (lastList && id == lastId) return lastList;
        auto it = lists.find(id);
        // A miss is not cached, because an insert may create the list before the next lookup.
        if (it == lists.end()) return nullptr;
        lastId = id;
        lastList = const_cast<List*>(&it->second);
        return lastList;
    }
    // Includes listeners still waiting in toAdd, so pausing or removing by node reaches them too.
    PointerMap<std::vector<EventListener*>> byNode;
    // Nodes whose listeners are paused, so a listener added to one starts paused.
    PointerMap<bool> pausedNodes;
    // Registered during a delivery; they enter their lists at the sweep.
    std::vector<EventListener*> toAdd;
    // Removed during a delivery; each entry stands for one reference still to be dropped.
    std::vector<EventListener*> toRelease;
    // One buffer per nesting level of delivery; a deque so deeper levels never move them.
    std::deque<std::vector<EventListener*>> scratch;
    int depth = 0;
    bool holes = false; // slots cleared mid-delivery, closed by the next sweep
    // Numbers are not reused, so a listener that is removed and added again counts as new.
    uint64_t nextOrder = 1;
    std::size_t registered = 0;
    uint32_t graphCounter = 0;

    // As _order is unique among registered listeners, no two of them compare equal.
    static bool fixedBefore(const EventListener* a, const EventListener* b) {
        return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority
                                                      : a->_order < b->_order;
    }

    void insert(EventListener* l) {
        List& list = lists[l->getListenerID()];
        if (l->_node) {
            list.graph.push_back(l);
        } else {
            // A later registration has a higher order and lands after its equals: adding priority
            // 1 to -5, 1, 3 gives -5, 1, new, 3.
            auto pos = std::upper_bound(list.fixed.begin(), list.fixed.end(), l, fixedBefore);
            list.fixed.insert(pos, l);
        }
    }

    // The listener counts as registered at once, even when its place in the list has to wait for
    // the sweep. Callers set the node and the fixed priority first, because the node index, the
    // choice of list and the sort read them.
    void add(EventListener* l) {
        l->retain();
        l->_registered = true;
        l->_removed = false;
        l->_order = nextOrder++;
        ++registered;
        if (l->_node) byNode.tryEmplace(l->_node).first->push_back(l);
        if (depth > 0)
            toAdd.push_back(l);
        else
            insert(l);
    }

    // Returns early for a listener that is not registered, so a repeated removal cannot drop the
    // reference twice.
    void remove(EventListener* l) {
        if (!l->_registered) return;
        l->_registered = false;
        l->_removed = true;
        --registered;
        if (l->_node) {
            if (std::vector<EventListener*>* held = byNode.find(l->_node)) {
                std::erase(*held, l);
                // Pausing takes a found entry to mean that the node has listeners, so an empty one
                // must not stay.
                if (held->empty()) byNode.erase(l->_node);
            }
        }
        // A listener added during the current delivery is not in a list yet, so the queue is
        // searched first.
        auto pending = std::find(toAdd.begin(), toAdd.end(), l);
        if (pending != toAdd.end()) {
            toAdd.erase(pending);
        } else if (auto li = lists.find(l->getListenerID()); li != lists.end()) {
            auto& vec = l->_node ? li->second.graph : li->second.fixed;
            auto pos = std::find(vec.begin(), vec.end(), l);
            if (pos != vec.end()) {
                // While delivering, the slot is only cleared: the loop above us indexes it.
                if (depth > 0) {
                    *pos = nullptr;
                    holes = true;
                } else
                    vec.erase(pos);
            }
        }
        // Cleared only now, because the node selected the index entry and the list above. From
        // here on the listener no longer points at a node that may die before it.
        l->_node = nullptr;
        if (depth > 0)
            toRelease.push_back(l);
        else
            l->release();
    }

    // Runs when the outermost delivery is over and depth is back at 0. No buffer is being walked
    // then, so slots may move again.
    void sweep() {
        holes = false;
        for (auto& [id, list] : lists) {
            std::erase(list.fixed, nullptr);
            std::erase(list.graph, nullptr);
        }
        std::vector<EventListener*> adding;
        adding.swap(toAdd);
        for (EventListener* l : adding)
            insert(l);
        // Releasing a listener can destroy it together with whatever its callbacks captured, and
        // code run from there may add or remove listeners. The queue is therefore emptied into a
        // local vector first, which such calls do not touch.
        std::vector<EventListener*> dying;
        dying.swap(toRelease);
        for (EventListener* l : dying)
            l->release();
    }

    // Numbers the nodes that have listeners in drawing order (back to front).
    void numberNodes(Node* node) {
        // The split below relies on children with a negative z order coming first.
        node->sortAllChildren();
        const auto& children = node->getChildren();
        std::size_t i = 0, n = children.size();
        for (; i < n && children[i]->getLocalZOrder() < 0; ++i)
            numberNodes(children[i]);
        // The node draws between its negative children and the rest: with children at -1, 0 and 2
        // the order is -1, the node, 0, 2. Listeners of one node share a number, and nodes without
        // listeners use none.
        if (const std::vector<EventListener*>* held = byNode.find(node)) {
            ++graphCounter;
            for (EventListener* l : *held)
                l->_graphOrder = graphCounter;
        }
        for (; i < n; ++i)
            numberNodes(children[i]);
    }

    void sortGraph(std::vector<EventListener*>& graph) {
        // Mid-delivery a list may hold cleared slots; it keeps the order it was given then.
        if (graph.size() < 2 || std::find(graph.begin(), graph.end(), nullptr) != graph.end()) return;
        // Zero marks listeners whose node the walk does not reach; numbering starts at 1, so these
        // sort last. The walk also renumbers listeners of other ids, which does not matter because
        // each sort resets its own list first.
        for (EventListener* l : graph)
            l->_graphOrder = 0;
        graphCounter = 0;
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            numberNodes(running);
            // During a fade both scenes are live; the incoming one is drawn last.
            if (auto* t = dynamic_cast<TransitionScene*>(running)) {
                // The count runs on from the first walk, so a node reached a second time takes the
                // later, higher number.
                if (t->getOutScene()) numberNodes(t->getOutScene());
                if (t->getInScene()) numberNodes(t->getInScene());
            }
        }
        // Registration order makes the key unique, so a plain sort is deterministic and
        // needs no scratch memory.
        std::sort(graph.begin(), graph.end(), [](const EventListener* a, const EventListener* b) {
            // A higher number is drawn later and so lies further in front.
            if (a->_graphOrder != b->_graphOrder) return a->_graphOrder > b->_graphOrder;
            return a->_order < b->_order;
        });
    }

    // Calls fn on each active listener of `id` in delivery order until it returns true.
    template <class F> void deliver(const std::string& id, F&& fn) {
        List* found = findList(id);
        if (!found) return;
        List& list = *found;
        sortGraph(list.graph);
        // Depth grows by one at a time, so at most one buffer is missing. The outermost delivery
        // uses the first; a callback that dispatches again uses the second and leaves the first
        // intact.
        if (scratch.size() <= static_cast<std::size_t>(depth)) scratch.emplace_back();
        std::vector<EventListener*>& order = scratch[static_cast<std::size_t>(depth)];
        order.clear();
        // Listeners are copied out so that callbacks may change the lists without disturbing the
        // loop below. A fixed priority of 0 would match neither filter, which is why registration
        // turns it into 1.
        for (EventListener* l : list.fixed)
            if (l && l->_fixedPriority < 0) order.push_back(l);
        for (EventListener* l : list.graph)
            if (l) order.push_back(l);
        for (EventListener* l : list.fixed)
            if (l && l->_fixedPriority > 0) order.push_back(l);

        // Listeners numbered from here on are new to this event. One that a callback removes and
        // adds back is registered again and still in the buffer: with nextOrder at 8 it gets order
        // 8, and 8 >= 8 skips it.
        uint64_t newest = nextOrder;
        ++depth;
        for (EventListener* l : order) {
            // Removed ones stay alive in toRelease until the outermost delivery ends.
            if (!l->_registered || l->_order >= newest || l->_paused || !l->isEnabled()) continue;
            if (fn(l)) break;
        }
        // Contacts are delivered several times a physics step; most deliveries change nothing.
        if (--depth == 0 && (holes || !toAdd.empty() || !toRelease.empty())) sweep();
    }

    void forNodes(Node* node, bool recursive, const std::function<void(Node*)>& fn) {
        fn(node);
        if (!recursive) return;
        for (Node* c : node->getChildren())
            forNodes(c, true, fn);
    }

    void dispatchTouch(EventTouch* ev);

    bool claimedByAnyone(Touch* touch) const;
};

// Paused and disabled listeners are scanned too. Their claim gets no callback, but dispatchTouch
// must still go on to clear it when the touch ends.
bool EventDispatcher::Impl::claimedByAnyone(Touch* touch) const {
    auto list = lists.find(EventListener::ID_TOUCH_ONE_BY_ONE);
    if (list == lists.end()) return false;
    auto claims = [touch](const EventListener* base) {
        // A slot is null when its listener was removed during a delivery that is still running.
        if (!base) return false;
        const auto& claimed = static_cast<const EventListenerTouchOneByOne*>(base)->_claimed;
        return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    };
    return std::any_of(list->second.fixed.begin(), list->second.fixed.end(), claims) ||
           std::any_of(list->second.graph.begin(), list->second.graph.end(), claims);
}

// Works in two passes: each touch is offered singly to the one-by-one listeners, then the touches
// left over go together to the all-at-once listeners. Stopping the event ends the first pass at
// the current touch and prevents the second.
void EventDispatcher::Impl::dispatchTouch(EventTouch* ev) {
    const EventTouch::EventCode code = ev->getEventCode();
    const bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    // Keep the touches alive for the whole delivery whatever the listeners do.
    std::vector<Touch*> touches = ev->getTouches();
    for (Touch* t : touches)
        t->retain();
    // Loses the swallowed touches as the first pass goes on, while the loop keeps walking the full
    // list.
    std::vector<Touch*> left = touches;

    for (Touch* touch : touches) {
        bool swallowed = false;
        // Only a listener that claimed a touch hears the rest of it: when none did, there
        // is nobody to order or ask.
        if (code != EventTouch::EventCode::BEGAN && !claimedByAnyone(touch)) continue;
        deliver(EventListener::ID_TOUCH_ONE_BY_ONE, [&](EventListener* base) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            ev->setCurrentTarget(l->_node);
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                if (l->onTouchBegan && l->onTouchBegan(touch, ev)) {
                    claimed = true;
                    // The callback may have removed its own listener. The claim is then not
                    // stored, as the touch's later phases would not reach it, though the listener
                    // can still swallow this one.
                    if (l->_registered) {
                        touch->retain();
                        l->_claimed.push_back(touch);
                    }
                }
            } else {
                auto pos = std::find(l->_claimed.begin(), l->_claimed.end(), touch);
                if (pos != l->_claimed.end()) {
                    claimed = true;
                    // The claim goes before the callback runs, because a callback that dispatches
                    // again could change _claimed and leave pos dangling. During the callback the
                    // listener's claimed touches no longer include this one.
                    if (ending) {
                        l->_claimed.erase(pos);
                        touch->release(); // the delivery still holds it
                    }
                    switch (code) {
                    case EventTouch::EventCode::MOVED:
                        if (l->onTouchMoved) l->onTouchMoved(touch, ev);
                        break;
                    case EventTouch::EventCode::ENDED:
                        if (l->onTouchEnded) l->onTouchEnded(touch, ev);
                        break;
                    case EventTouch::EventCode::CANCELLED:
                        if (l->onTouchCancelled) l->onTouchCancelled(touch, ev);
                        break;
                    default:
                        break;
                    }
                }
            }
            // Decided afresh in each phase: a swallowing listener that claimed the touch at its
            // beginning also hides its moves and its end from the listeners after it and from the
            // second pass.
            if (claimed && l->_swallow) {
                swallowed = true;
                return true;
            }
            return ev->isStopped();
        });
        // If only A of the touches A and B was swallowed, the second pass gets just B.
        if (swallowed) std::erase(left, touch);
        if (ending) {
            // A listener that was paused or disabled when its touch ended forgets it anyway.
            auto it = lists.find(EventListener::ID_TOUCH_ONE_BY_ONE);
            if (it != lists.end()) {
                // Drops the claim and its reference without calling back. Listeners reached by the
                // delivery above have already given theirs up and are passed over.
                auto forget = [&](EventListener* base) {
                    if (!base) return;
                    auto* l = static_cast<EventListenerTouchOneByOne*>(base);
                    auto pos = std::find(l->_claimed.begin(), l->_claimed.end(), touch);
                    if (pos != l->_claimed.end()) {
                        l->_claimed.erase(pos);
                        touch->release();
                    }
                };
                for (EventListener* l : it->second.fixed)
                    forget(l);
                for (EventListener* l : it->second.graph)
                    forget(l);
            }
        }
        if (ev->isStopped()) break;
    }

    if (!left.empty() && !ev->isStopped()) {
        deliver(EventListener::ID_TOUCH_ALL_AT_ONCE, [&](EventListener* base) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            ev->setCurrentTarget(l->_node);
            switch (code) {
            case EventTouch::EventCode::BEGAN:
                if (l->onTouchesBegan) l->onTouchesBegan(left, ev);
                break;
            case EventTouch::EventCode::MOVED:
                if (l->onTouchesMoved) l->onTouchesMoved(left, ev);
                break;
            case EventTouch::EventCode::ENDED:
                if (l->onTouchesEnded) l->onTouchesEnded(left, ev);
                break;
            case EventTouch::EventCode::CANCELLED:
                if (l->onTouchesCancelled) l->onTouchesCancelled(left, ev);
                break;
            }
            return ev->isStopped();
        });
    }
    // Balances the retain at the top; a touch that nobody else holds goes away here.
    for (Touch* t : touches)
        t->release();
}

EventDispatcher::EventDispatcher() : _impl(new Impl) {}

EventDispatcher::~EventDispatcher() {
    // Must come before the delete, because it gives back the references held on the listeners;
    // freeing the vectors alone would not.
    removeAllEventListeners();
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log(LogLevel::Warning, "EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->_registered) {
        log(LogLevel::Warning, "EventDispatcher: listener is already registered");
        return;
    }
    // The node is marked here and when it is remembered as paused, the two ways it first gets an
    // entry in the node maps.
    node->markEntries(Node::kEntriesInListeners);
    listener->_node = node;
    listener->_fixedPriority = 0;
    // Pausing a node only reaches listeners it already has, so a later one takes its starting
    // state from the node here.
    listener->_paused = node->startsListenersPaused() || _impl->pausedNodes.contains(node);
    _impl->add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->_registered) {
        log(LogLevel::Warning, "EventDispatcher: listener is already registered");
        return;
    }
    if (priority == 0) {
        log(LogLevel::Warning, "EventDispatcher: fixed priority 0 is the scene graph's; using 1");
        priority = 1;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    // Removal leaves _paused as it was, so a listener once paused with its node would stay silent
    // without this reset.
    listener->_paused = false;
    _impl->add(listener);
}

// Priority 1 places the callback after the scene-graph listeners. The dispatcher holds the
// returned listener while it is registered; a caller that needs the pointer beyond that must
// retain it.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeHeldEventListeners(std::initializer_list<EventListener*> listeners) {
    for (EventListener* l : listeners) {
        if (!l) continue;
        // Removal comes first, while the owner's reference still keeps the listener alive.
        removeEventListener(l);
        l->release();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) _impl->remove(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    _impl->forNodes(node, recursive, [this](Node* n) {
        // Done even if the node has no listeners, since an idle node can be remembered as paused.
        _impl->pausedNodes.erase(n);
        const std::vector<EventListener*>* held = _impl->byNode.find(n);
        if (!held) return;
        // Removing a listener erases it from the held vector, and the last one takes the whole
        // entry with it, so the loop walks a copy.
        std::vector<EventListener*> copy = *held;
        for (EventListener* l : copy)
            _impl->remove(l);
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = _impl->lists.find(eventName);
    if (it == _impl->lists.end()) return;
    // Gathered first, because each removal erases from these vectors or clears slots in them.
    std::vector<EventListener*> all;
    for (EventListener* l : it->second.fixed)
        if (l) all.push_back(l);
    for (EventListener* l : it->second.graph)
        if (l) all.push_back(l);
    for (EventListener* l : _impl->toAdd)
        if (l->getListenerID() == eventName) all.push_back(l);
    for (EventListener* l : all)
        _impl->remove(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all(_impl->toAdd);
    for (auto& [id, list] : _impl->lists) {
        for (EventListener* l : list.fixed)
            if (l) all.push_back(l);
        for (EventListener* l : list.graph)
            if (l) all.push_back(l);
    }
    for (EventListener* l : all)
        _impl->remove(l);
    // Covers idle nodes as well, which the removals above do not touch.
    _impl->pausedNodes.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive, bool rememberIfIdle) {
    if (!node) return;
    _impl->forNodes(node, recursive, [this, rememberIfIdle](Node* n) {
        std::vector<EventListener*>* held = _impl->byNode.find(n);
        if (rememberIfIdle) n->markEntries(Node::kEntriesInListeners);
        // Only the presence of the key counts, not the bool stored with it.
        if (rememberIfIdle || held) _impl->pausedNodes.tryEmplace(n);
        if (held)
            for (EventListener* l : *held)
                l->_paused = true;
    });
}

// Pauses do not nest: one resume undoes any number of earlier pauses of the node.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    _impl->forNodes(node, recursive, [this](Node* n) {
        _impl->pausedNodes.erase(n);
        if (std::vector<EventListener*>* held = _impl->byNode.find(n))
            for (EventListener* l : *held)
                l->_paused = false;
    });
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    // The casts below go by the type tag alone, so an event must be built as the subclass its type
    // names.
    switch (event->getType()) {
    case Event::Type::TOUCH:
        if (_enabled) _impl->dispatchTouch(static_cast<EventTouch*>(event));
        break;
    case Event::Type::KEYBOARD:
        if (!_enabled) break;
        // The stop flag is read after each call, so a callback that stops the event ends the
        // delivery there.
        _impl->deliver(EventListener::ID_KEYBOARD, [event](EventListener* base) {
            auto* l = static_cast<EventListenerKeyboard*>(base);
            auto* ev = static_cast<EventKeyboard*>(event);
            ev->setCurrentTarget(l->getAssociatedNode());
            if (ev->isPressed()) {
                if (l->onKeyPressed) l->onKeyPressed(ev->getKeyCode(), ev);
            } else if (l->onKeyReleased) {
                l->onKeyReleased(ev->getKeyCode(), ev);
            }
            return ev->isStopped();
        });
        break;
    case Event::Type::CUSTOM: {
        auto* ev = static_cast<EventCustom*>(event);
        _impl->deliver(ev->getEventName(), [ev](EventListener* base) {
            ev->setCurrentTarget(base->getAssociatedNode());
            static_cast<EventListenerCustom*>(base)->invoke(ev);
            return ev->isStopped();
        });
        break;
    }
    case Event::Type::PHYSICS_CONTACT:
        // Contacts are delivered by the physics world through forEachListener().
        break;
    }
}

// The event lives on the stack and is delivered before this returns, so listeners must not keep
// its pointer, and userData needs to last only for the call.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom ev(eventName, userData);
    dispatchEvent(&ev);
}

// Goes through the same delivery as events, so the rules for order, skipping and changes during
// delivery hold here too. There is no event, so no current target is set.
void EventDispatcher::forEachListener(const std::string& listenerID,
                                      const std::function<bool(EventListener*)>& visit) {
    _impl->deliver(listenerID, visit);
}

bool EventDispatcher::anyListener(const std::string& listenerID, bool (*test)(const EventListener*)) const {
    auto passes = [&](const EventListener* l) { return l && test(l); };
    if (const Impl::List* list = _impl->findList(listenerID);
        list && (std::any_of(list->fixed.begin(), list->fixed.end(), passes) ||
                 std::any_of(list->graph.begin(), list->graph.end(), passes)))
        return true;
    // Listeners registered during a running delivery are not in a list yet but count as well.
    return std::any_of(_impl->toAdd.begin(), _impl->toAdd.end(),
                       [&](const EventListener* l) { return l->getListenerID() == listenerID && test(l); });
}

// A running count kept by add() and remove(), so it already includes listeners waiting for the
// sweep.
std::size_t EventDispatcher::getListenerCount() const {
    return _impl->registered;
}

} // namespace engine
