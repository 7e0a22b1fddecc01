#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct ActionManager::Impl {
    struct TargetEntry {
        Node* target;                 // retained while the entry is alive
        std::vector<Action*> actions; // retained; null slots are removed ones
        bool paused = false;
        bool dead = false;
    };

    std::vector<std::unique_ptr<TargetEntry>> entries; // in order targets first got an action
    std::unordered_map<const Node*, TargetEntry*> byTarget;
    // Targets paused while they had no action, so that what they run next waits too.
    std::unordered_set<const Node*> pausedIdle;
    // What removal freed while a step may still be using it; released after the step.
    std::vector<Ref*> graveyard;
    bool updating = false;
    std::size_t deadCount = 0;

    TargetEntry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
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
        if (e.paused) pausedIdle.insert(e.target);
        byTarget.erase(e.target);
        drop(e.target);
        compact();
    }

    void compact() {
        if (updating) return;
        // Dead entries are swept in bulk so that emptying many targets stays linear.
        if (deadCount > 0 && deadCount * 2 >= entries.size()) {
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
    Impl::TargetEntry* e = _impl->find(target);
    if (!e) {
        auto entry = std::make_unique<Impl::TargetEntry>();
        entry->target = target;
        target->retain();
        entry->paused = paused || _impl->pausedIdle.erase(target) > 0;
        e = entry.get();
        _impl->entries.push_back(std::move(entry));
        _impl->byTarget.emplace(target, e);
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
    e->paused = false;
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

void ActionManager::pauseTarget(Node* target) {
    if (Impl::TargetEntry* e = _impl->find(target))
        e->paused = true;
    else
        _impl->pausedIdle.insert(target);
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::TargetEntry* e = _impl->find(target))
        e->paused = false;
    else
        _impl->pausedIdle.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    if (Impl::TargetEntry* e = _impl->find(target)) return e->paused;
    return _impl->pausedIdle.count(target) > 0;
}

void ActionManager::update(float dt) {
    Impl& im = *_impl;
    if (im.updating) return;
    im.updating = true;
    // What is added while stepping (new targets, new actions) waits for the next frame.
    std::size_t entryCount = im.entries.size();
    for (std::size_t i = 0; i < entryCount; ++i) {
        Impl::TargetEntry* e = im.entries[i].get();
        std::size_t actionCount = e->actions.size();
        for (std::size_t j = 0; j < actionCount; ++j) {
            if (e->dead || e->paused) break;
            Action* a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            // The step may have removed the action (a callback stopping it) or emptied the target.
            if (e->actions[j] == a && a->isDone()) im.removeAt(*e, j);
        }
        im.retireIfEmpty(*e);
    }
    im.updating = false;
    for (auto& e : im.entries)
        std::erase(e->actions, nullptr);
    im.compact();
    im.releaseGraveyard();
}

} // namespace engine
