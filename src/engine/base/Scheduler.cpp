#include "engine/base/Scheduler.h"

#include "engine/base/PointerMap.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace engine {

namespace {
// Accumulated float frame times drift by a few ulps from the decimal intervals the game
// writes (1/30, 0.2); anything this close to the interval counts as having reached it.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

struct Scheduler::Impl {
    struct UpdateEntry {
        const void* target;
        int priority;
        uint64_t seq;
        Callback callback;
        bool paused;
        bool removed = false;
    };
    struct Timer {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        unsigned int repeat = 0;
        bool paused = false;
        unsigned int fired = 0;
        double elapsed = 0;
        bool removed = false;
        bool running = false; // its callback is on the stack
        bool rearmed = false; // scheduled again from its own callback
        Callback next;        // the callback that replaces the running one
    };
    struct TargetRecord {
        bool paused = false;
        UpdateEntry* update = nullptr;
        std::vector<Timer*> timers;
    };

    // Per-frame updates by priority; within a priority in the order they were scheduled, so
    // a new entry is simply appended to its bucket.
    std::map<int, std::vector<std::unique_ptr<UpdateEntry>>> updates;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates;
    std::vector<std::unique_ptr<Timer>> timers; // in order of first scheduling
    PointerMap<TargetRecord> targets;
    uint64_t nextSeq = 1;
    bool updating = false;
    // Entries flagged as removed and not yet erased. Removal is a flag (constant time); the
    // lists are swept once the dead entries outnumber the live ones, so sweeping costs a
    // constant per removal however many nodes a scene lets go of at once.
    std::size_t removedUpdates = 0, bucketed = 0; // bucketed: entries in `updates`, dead or alive
    std::size_t removedTimers = 0;

    TargetRecord& record(const void* target, bool pausedIfNew) {
        auto [rec, inserted] = targets.tryEmplace(target);
        if (inserted) rec->paused = pausedIfNew;
        return *rec;
    }

    void insertSorted(std::unique_ptr<UpdateEntry> entry) {
        ++bucketed;
        updates[entry->priority].push_back(std::move(entry));
    }

    void flagRemoved(UpdateEntry* u) {
        if (u->removed) return;
        u->removed = true;
        ++removedUpdates;
    }

    void flagRemoved(Timer* t) {
        if (t->removed) return;
        t->removed = true;
        ++removedTimers;
    }

    void removeUpdate(TargetRecord& rec) {
        if (!rec.update) return;
        flagRemoved(rec.update);
        rec.update = nullptr;
    }

    void removeTimer(TargetRecord& rec, std::size_t index) {
        flagRemoved(rec.timers[index]);
        rec.timers.erase(rec.timers.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void dropRecordIfEmpty(const void* target) {
        const TargetRecord* rec = targets.find(target);
        // A paused record is kept so that what the target schedules next starts paused too.
        if (rec && !rec->update && rec->timers.empty() && !rec->paused) targets.erase(target);
    }

    // `force` sweeps whatever is flagged; otherwise only once the dead outnumber the living.
    void compact(bool force = false) {
        // Removed entries are destroyed only outside update(): a callback may be the one
        // that unscheduled itself, and destroying a running std::function is not allowed.
        if (updating) return;
        if (removedUpdates > 0 && (force || removedUpdates * 2 > bucketed + 32)) {
            for (auto it = updates.begin(); it != updates.end();) {
                std::erase_if(it->second, [](const auto& u) { return u->removed; });
                it = it->second.empty() ? updates.erase(it) : std::next(it);
            }
            // Pending entries are counted once they join the buckets; the ones removed while
            // pending never did.
            removedUpdates = 0;
            bucketed = 0;
            for (auto& [priority, list] : updates)
                bucketed += list.size();
        }
        if (removedTimers > 0 && (force || removedTimers * 2 > timers.size() + 32)) {
            std::erase_if(timers, [](const auto& t) { return t->removed; });
            removedTimers = 0;
        }
    }

    Timer* findTimer(TargetRecord& rec, const std::string& key, std::size_t* index = nullptr) {
        for (std::size_t i = 0; i < rec.timers.size(); ++i)
            if (rec.timers[i]->key == key) {
                if (index) *index = i;
                return rec.timers[i];
            }
        return nullptr;
    }

    void setPaused(const void* target, bool paused) {
        TargetRecord& rec = record(target, paused);
        rec.paused = paused;
        if (rec.update) rec.update->paused = paused;
        for (Timer* t : rec.timers)
            t->paused = paused;
        if (!paused) dropRecordIfEmpty(target);
    }

    // Returns whether the timer is finished.
    static bool advance(Timer& t, float dt) {
        t.elapsed += dt;
        double due = t.fired == 0 ? t.delay : t.interval;
        if (t.elapsed + kTimeEpsilon < due) return false;
        float passed = static_cast<float>(t.elapsed);
        // Keep the remainder so intervals do not drift; at most one call per frame.
        t.elapsed = std::max(0.0, t.elapsed - due);
        if (t.elapsed > t.interval) t.elapsed = 0;
        ++t.fired;
        t.running = true;
        t.callback(passed);
        t.running = false;
        if (t.next) {
            t.callback = std::move(t.next);
            t.next = nullptr;
        }
        if (t.rearmed) {
            t.rearmed = false;
            return false;
        }
        return t.repeat != REPEAT_FOREVER && t.fired > t.repeat;
    }

    // The first call comes after `delay`, or after one interval when there is no delay.
    static void setTiming(Timer& t, double interval, unsigned int repeat, double delay) {
        t.interval = interval;
        t.repeat = repeat;
        t.delay = delay > 0 ? delay : interval;
    }
};

Scheduler::Scheduler() : _impl(new Impl) {}

Scheduler::~Scheduler() {
    delete _impl;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    Impl::TargetRecord& rec = _impl->record(target, paused);
    if (rec.update && !_impl->updating && rec.update->priority == priority) {
        rec.update->callback = std::move(callback);
        return;
    }
    _impl->removeUpdate(rec);
    auto entry = std::make_unique<Impl::UpdateEntry>(
        Impl::UpdateEntry{target, priority, _impl->nextSeq++, std::move(callback), rec.paused});
    rec.update = entry.get();
    if (_impl->updating)
        _impl->pendingUpdates.push_back(std::move(entry));
    else
        _impl->insertSorted(std::move(entry));
    _impl->compact();
}

void Scheduler::unscheduleUpdate(void* target) {
    Impl::TargetRecord* rec = _impl->targets.find(target);
    if (!rec) return;
    _impl->removeUpdate(*rec);
    _impl->dropRecordIfEmpty(target);
    _impl->compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const Impl::TargetRecord* rec = _impl->targets.find(target);
    return rec && rec->update;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    Impl::TargetRecord& rec = _impl->record(target, paused);
    double iv = std::max(0.f, interval);
    double dl = std::max(0.f, delay);
    if (Impl::Timer* t = _impl->findTimer(rec, key)) {
        // Same name again: new timing and callback, same place in the order.
        Impl::setTiming(*t, iv, repeat, dl);
        if (t->running) {
            // Re-armed from its own callback (a one-shot that schedules itself again): it
            // starts over, and the running callback is swapped once it has returned.
            t->next = std::move(callback);
            t->fired = 0;
            t->elapsed = 0;
            t->rearmed = true;
        } else {
            // Rescheduled from elsewhere: the time already waited still counts.
            t->callback = std::move(callback);
        }
        return;
    }
    auto timer = std::make_unique<Impl::Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->paused = rec.paused;
    Impl::setTiming(*timer, iv, repeat, dl);
    rec.timers.push_back(timer.get());
    _impl->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    Impl::TargetRecord* rec = _impl->targets.find(target);
    if (!rec) return;
    std::size_t index = 0;
    if (!_impl->findTimer(*rec, key, &index)) return;
    _impl->removeTimer(*rec, index);
    _impl->dropRecordIfEmpty(target);
    _impl->compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    Impl::TargetRecord* rec = _impl->targets.find(target);
    return rec && _impl->findTimer(*rec, key);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Impl::TargetRecord* rec = _impl->targets.find(target);
    if (!rec) return;
    _impl->removeUpdate(*rec);
    for (Impl::Timer* t : rec->timers)
        _impl->flagRemoved(t);
    // Forget the target entirely: its address may be reused by a new object.
    _impl->targets.erase(target);
    _impl->compact();
}

void Scheduler::unscheduleAll() {
    // The engine's own updates (the action manager) survive: the game can clear its
    // schedules without stopping every action.
    for (auto& [priority, list] : _impl->updates)
        for (auto& u : list)
            if (u->priority != PRIORITY_SYSTEM) _impl->flagRemoved(u.get());
    for (auto& u : _impl->pendingUpdates)
        if (u->priority != PRIORITY_SYSTEM) _impl->flagRemoved(u.get());
    for (auto& t : _impl->timers)
        _impl->flagRemoved(t.get());
    _impl->targets.eraseIf([](const void*, Impl::TargetRecord& rec) {
        rec.timers.clear();
        if (rec.update && rec.update->removed) rec.update = nullptr;
        if (rec.update) rec.paused = false;
        return !rec.update;
    });
    _impl->compact(true);
}

void Scheduler::pauseTarget(const void* target, bool rememberIfIdle) {
    if (rememberIfIdle || _impl->targets.contains(target)) _impl->setPaused(target, true);
}

void Scheduler::resumeTarget(const void* target) {
    if (_impl->targets.contains(target)) _impl->setPaused(target, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Impl::TargetRecord* rec = _impl->targets.find(target);
    return rec && rec->paused;
}

void Scheduler::update(float dt) {
    dt *= _timeScale;
    Impl& im = *_impl;
    bool outer = !im.updating;
    im.updating = true;

    // Index loops: while callbacks run, new updates wait in the pending list and removed
    // ones are only flagged, so the buckets keep their shape.
    for (auto& [priority, list] : im.updates) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            Impl::UpdateEntry* u = list[i].get();
            if (!u->removed && !u->paused) u->callback(dt);
        }
    }

    std::size_t timerCount = im.timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Impl::Timer* t = im.timers[i].get();
        if (t->removed || t->paused) continue;
        if (Impl::advance(*t, dt) && !t->removed) {
            if (Impl::TargetRecord* rec = im.targets.find(t->target)) {
                auto& list = rec->timers;
                auto pos = std::find(list.begin(), list.end(), t);
                if (pos != list.end()) im.removeTimer(*rec, static_cast<std::size_t>(pos - list.begin()));
                im.dropRecordIfEmpty(t->target);
            }
        }
    }

    if (outer) {
        im.updating = false;
        for (auto& p : im.pendingUpdates) {
            if (!p->removed) {
                im.insertSorted(std::move(p));
            } else {
                --im.removedUpdates; // never joined a bucket, so there is nothing to sweep
            }
        }
        im.pendingUpdates.clear();
        im.compact();
    }
}

} // namespace engine
