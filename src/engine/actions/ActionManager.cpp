#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/PointerMap.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

struct ActionManager::Impl {
    struct TargetEntry {
        Node* target;                 // retained while the entry is alive
        std::vector<Action*> actions; // retained; null slots are removed ones
        uint64_t seq = 0;             // when the target first got an action: the stepping order
        uint64_t steppedIn = 0;       // the last update that stepped it
        bool paused = false;
        bool dead = false;
        bool listed = false; // in `running`
        bool waking = false; // in `waking`
        bool holed = false;  // in `holed`
    };

    std::vector<std::unique_ptr<TargetEntry>> entries; // in order targets first got an action
    // The entries a frame steps, by seq: paused ones are only flagged here and swept later,
    // so a level whose far-off pictures are paused costs nothing for them each frame.
    std::vector<TargetEntry*> running;
    std::vector<TargetEntry*> waking; // unpaused or new since the last update, not yet running
    std::vector<TargetEntry*> holed;  // null action slots left by a step
    PointerMap<TargetEntry*> byTarget;
    // Targets paused while they had no action, so that what they run next waits too.
    PointerMap<bool> pausedIdle;
    // What removal freed while a step may still be using it; released after the step.
    std::vector<Ref*> graveyard;
    bool updating = false;
    std::size_t deadCount = 0;
    std::size_t staleRunning = 0; // pauses and deaths among the running since the last sweep
    uint64_t nextSeq = 1;
    uint64_t updates = 0;
    // While stepping: the seq being stepped, those resumed meanwhile that come after it (a
    // min-heap on seq), and the first seq added during the step (those wait a frame).
    uint64_t cursor = 0, seqLimit = 0;
    std::vector<TargetEntry*> resumedAhead;

    static bool laterSeq(const TargetEntry* a, const TargetEntry* b) { return a->seq > b->seq; }

    TargetEntry* find(const Node* target) const {
        TargetEntry* const* e = byTarget.find(target);
        return e ? *e : nullptr;
    }

    void drop(Ref* r) {
        if (updating)
            graveyard.push_back(r);
        else
            r->release();
    }

    void removeAt(TargetEntry& e, std::size_t i) {
        Action* a = e.actions[i];
        e.actions[i] = nullptr;
        a->stop();
        drop(a);
        if (updating && !e.holed) {
            e.holed = true;
            holed.push_back(&e);
        }
    }

    // Outside a step, removed slots are closed at once.
    void tidy(TargetEntry& e) {
        if (!updating) std::erase(e.actions, nullptr);
    }

    void retireIfEmpty(TargetEntry& e) {
        tidy(e);
        if (e.dead) return;
        for (Action* a : e.actions)
            if (a) return;
        e.dead = true;
        ++deadCount;
        if (e.listed) ++staleRunning;
        if (e.paused) pausedIdle.tryEmplace(e.target);
        byTarget.erase(e.target);
        drop(e.target);
        compact();
    }

    void setPaused(TargetEntry& e, bool paused) {
        if (e.paused == paused) return;
        e.paused = paused;
        if (paused) {
            if (e.listed) ++staleRunning;
            return;
        }
        wake(e);
    }

    // An unpaused entry runs from the next frame, or later in this one when it comes after
    // the target being stepped now, as it would in a walk over every target.
    void wake(TargetEntry& e) {
        if (e.dead || e.paused || e.listed) return;
        if (!e.waking) {
            e.waking = true;
            waking.push_back(&e);
        }
        if (updating && e.seq > cursor && e.seq < seqLimit) {
            resumedAhead.push_back(&e);
            std::push_heap(resumedAhead.begin(), resumedAhead.end(), laterSeq);
        }
    }

    // Puts the woken entries among the running ones, in seq order, and drops the paused and
    // dead ones there.
    void mergeWaking() {
        if (waking.empty() && staleRunning * 2 <= running.size() + 32) return;
        auto stale = [](const TargetEntry* e) { return e->dead || e->paused; };
        for (TargetEntry* e : running)
            if (stale(e)) e->listed = false;
        std::erase_if(running, [](const TargetEntry* e) { return !e->listed; });
        staleRunning = 0;
        std::vector<TargetEntry*> incoming;
        incoming.swap(waking);
        std::erase_if(incoming, [&](TargetEntry* e) {
            e->waking = false;
            if (e->listed || stale(e)) return true;
            e->listed = true;
            return false;
        });
        if (incoming.empty()) return;
        std::sort(incoming.begin(), incoming.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
        std::vector<TargetEntry*> merged;
        merged.reserve(running.size() + incoming.size());
        std::merge(running.begin(), running.end(), incoming.begin(), incoming.end(),
                   std::back_inserter(merged), [](auto* a, auto* b) { return a->seq < b->seq; });
        running.swap(merged);
    }

    void step(TargetEntry& e, float dt) {
        if (e.steppedIn == updates) return;
        e.steppedIn = updates;
        cursor = e.seq;
        std::size_t actionCount = e.actions.size();
        for (std::size_t j = 0; j < actionCount; ++j) {
            if (e.dead || e.paused) break;
            Action* a = e.actions[j];
            if (!a) continue;
            a->step(dt);
            // The step may have removed the action (a callback stopping it) or emptied the target.
            if (e.actions[j] == a && a->isDone()) removeAt(e, j);
        }
        retireIfEmpty(e);
    }

    // Steps the entries resumed during this update that come before `seq`.
    void stepResumedBefore(uint64_t seq, float dt) {
        while (!resumedAhead.empty() && resumedAhead.front()->seq < seq) {
            std::pop_heap(resumedAhead.begin(), resumedAhead.end(), laterSeq);
            TargetEntry* e = resumedAhead.back();
            resumedAhead.pop_back();
            if (!e->dead && !e->paused) step(*e, dt);
        }
    }

    void compact() {
        if (updating) return;
        // Dead entries are swept in bulk so that emptying many targets stays linear.
        if (deadCount > 0 && deadCount * 2 >= entries.size()) {
            auto dead = [](const TargetEntry* e) { return e->dead; };
            std::erase_if(running, dead);
            std::erase_if(waking, dead);
            std::erase_if(entries, [](const auto& e) { return e->dead; });
            deadCount = 0;
        }
    }

    void releaseGraveyard() {
        std::vector<Ref*> dying;
        dying.swap(graveyard);
        for (Ref* r : dying)
            r->release();
    }
};

ActionManager::ActionManager() : _impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log(LogLevel::Warning, "ActionManager: an action can run on one target at a time; use clone()");
        return;
    }
    target->markEntries(Node::kEntriesInActions);
    Impl::TargetEntry* e = _impl->find(target);
    if (!e) {
        auto entry = std::make_unique<Impl::TargetEntry>();
        entry->target = target;
        target->retain();
        entry->paused = paused || _impl->pausedIdle.erase(target);
        entry->seq = _impl->nextSeq++;
        e = entry.get();
        _impl->entries.push_back(std::move(entry));
        *_impl->byTarget.tryEmplace(target).first = e;
        _impl->wake(*e);
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::TargetEntry* e = _impl->find(action->getOriginalTarget());
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] == action) {
            _impl->removeAt(*e, i);
            _impl->retireIfEmpty(*e);
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    _impl->pausedIdle.erase(target);
    Impl::TargetEntry* e = _impl->find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i]) _impl->removeAt(*e, i);
    // An emptied entry keeps no pause memory: the target is being cleaned up or destroyed.
    _impl->setPaused(*e, false);
    _impl->retireIfEmpty(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::TargetEntry* e = _impl->find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            _impl->removeAt(*e, i);
            break;
        }
    _impl->retireIfEmpty(*e);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl::TargetEntry* e = _impl->find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) _impl->removeAt(*e, i);
    _impl->retireIfEmpty(*e);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : _impl->entries)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets)
        removeAllActionsFromTarget(t);
    _impl->pausedIdle.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Impl::TargetEntry* e = _impl->find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Impl::TargetEntry* e = _impl->find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (auto& e : _impl->entries)
        if (!e->dead) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(Node* target, bool rememberIfIdle) {
    if (Impl::TargetEntry* e = _impl->find(target)) {
        _impl->setPaused(*e, true);
    } else if (rememberIfIdle && target) {
        target->markEntries(Node::kEntriesInActions);
        _impl->pausedIdle.tryEmplace(target);
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::TargetEntry* e = _impl->find(target))
        _impl->setPaused(*e, false);
    else
        _impl->pausedIdle.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    if (Impl::TargetEntry* e = _impl->find(target)) return e->paused;
    return _impl->pausedIdle.contains(target);
}

void ActionManager::update(float dt) {
    Impl& im = *_impl;
    if (im.updating) return;
    im.mergeWaking();
    im.updating = true;
    ++im.updates;
    im.cursor = 0;
    // What is added while stepping (new targets, new actions) waits for the next frame.
    im.seqLimit = im.nextSeq;
    const std::size_t count = im.running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Impl::TargetEntry* e = im.running[i];
        if (!im.resumedAhead.empty()) im.stepResumedBefore(e->seq, dt);
        if (!e->dead && !e->paused) im.step(*e, dt);
    }
    im.stepResumedBefore(im.seqLimit, dt);
    im.updating = false;
    for (Impl::TargetEntry* e : im.holed) {
        e->holed = false;
        std::erase(e->actions, nullptr);
    }
    im.holed.clear();
    im.compact();
    im.releaseGraveyard();
}

} // namespace engine
