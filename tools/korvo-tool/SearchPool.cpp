/*
 * Maps three blocks shared across fork() (the control block, the table of explored states and the
 * store of taps) and works the table as a lock-free hash. The constructor must succeed, as ok()
 * tells, before anything else is called. claim() and ownerOf() both start at firstPlace() and step
 * on one place at a time, so they meet the same entries in the same order. A key of 0 marks a free
 * place, and an owner of 0 a name not yet written.
 */
#include "SearchPool.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace korvotool {
namespace {

void* mapShared(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

} // namespace

SearchPool::SearchPool() {
    void* shared = mapShared(sizeof(Shared));
    void* states = mapShared(kTableSize * sizeof(State));
    void* taps = mapShared(kTapStore * sizeof(uint32_t));
    // All three maps or none: on a failure the members stay null, which ok() reports and the
    // destructor skips.
    if (!shared || !states || !taps) {
        if (shared) munmap(shared, sizeof(Shared));
        if (states) munmap(states, kTableSize * sizeof(State));
        if (taps) munmap(taps, kTapStore * sizeof(uint32_t));
        return;
    }
    _taps = static_cast<uint32_t*>(taps);
    // Fresh anonymous pages are zero: an empty table, no slot in use.
    _shared = new (shared) Shared();
    _states = static_cast<State*>(states);
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // The lock lies in memory that several processes use, which a default mutex does not allow
    // for.
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutex_init(&_shared->lock, &attr);
    pthread_mutexattr_destroy(&attr);
    sem_init(&_shared->tokens, 1, 0);
    sem_init(&_shared->reports, 1, 0);
    sem_init(&_shared->startWake, 1, 0);
    sem_init(&_shared->supervisorWake, 1, 0);
    for (Slot& s : _shared->slots)
        sem_init(&s.wake, 1, 0);
    for (Job& j : _shared->jobs)
        sem_init(&j.wake, 1, 0);
    _shared->nextId = 1;
}

SearchPool::~SearchPool() {
    if (_shared) {
        for (Slot& s : _shared->slots)
            sem_destroy(&s.wake);
        for (Job& j : _shared->jobs)
            sem_destroy(&j.wake);
        sem_destroy(&_shared->tokens);
        sem_destroy(&_shared->reports);
        sem_destroy(&_shared->startWake);
        sem_destroy(&_shared->supervisorWake);
        pthread_mutex_destroy(&_shared->lock);
        _shared->~Shared();
        munmap(_shared, sizeof(Shared));
    }
    if (_states) munmap(static_cast<void*>(_states), kTableSize * sizeof(State));
    if (_taps) munmap(static_cast<void*>(_taps), kTapStore * sizeof(uint32_t));
}

void SearchPool::clearStates() {
    // Dropping the pages gives zero pages back on the next touch.
    madvise(static_cast<void*>(_states), kTableSize * sizeof(State), MADV_DONTNEED);
}

// `near` picks one of 1024 stretches of 8192 places and `key` a place inside it. For near 1 and
// key 1 the stretch starts at 5177344 and the key adds 5062, giving 5182406. Different `near`
// values may share a stretch.
uint64_t SearchPool::firstPlace(uint64_t key, uint32_t near) {
    const uint64_t stretch = (uint64_t(near) * 0x9e3779b97f4a7c15ull) >> (64 - 23);
    const uint64_t within = (key * 0x9e3779b97f4a7c15ull) >> (64 - 13);
    return ((stretch & ~(kStretch - 1)) + within) & (kTableSize - 1);
}

uint32_t SearchPool::claim(uint64_t key, uint32_t near, uint32_t owner) {
    uint64_t i = firstPlace(key, near);
    for (uint64_t probe = 0; probe < kTableSize; ++probe, i = (i + 1) & (kTableSize - 1)) {
        uint64_t seen = _states[i].key.load(std::memory_order_acquire);
        if (seen == 0) {
            // When another process wins the place, the failed exchange loads its key into `seen`,
            // so the test below still notices that it was our own key.
            if (_states[i].key.compare_exchange_strong(seen, key, std::memory_order_acq_rel)) {
                _states[i].owner.store(owner, std::memory_order_release);
                return 0;
            }
        }
        if (seen == key) {
            // Taken a moment ago by someone still writing its name: not ours either way.
            const uint32_t o = _states[i].owner.load(std::memory_order_acquire);
            return o == 0 ? ~0u : o;
        }
    }
    return ~0u; // full: treat every state as seen, which ends the search rather than looping
}

// Stops at the first free place, because claim() would have filled it before going further. Gives
// ~0u for a key whose owner is not written yet.
uint32_t SearchPool::ownerOf(uint64_t key, uint32_t near) const {
    uint64_t i = firstPlace(key, near);
    for (uint64_t probe = 0; probe < kTableSize; ++probe, i = (i + 1) & (kTableSize - 1)) {
        const uint64_t seen = _states[i].key.load(std::memory_order_acquire);
        if (seen == 0) return 0;
        if (seen == key) {
            const uint32_t o = _states[i].owner.load(std::memory_order_acquire);
            return o == 0 ? ~0u : o;
        }
    }
    return 0;
}

} // namespace korvotool
