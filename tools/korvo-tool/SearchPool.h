#pragma once
// What the processes of a search share: the play state fork() copies is each process's own,
// and this map, made before the first fork, is the one thing they all see. It holds the
// table of states already explored (first comer owns a state), the tokens that keep at most
// --jobs processes running, and the sleeping search nodes with the queue through which they
// announce themselves.
#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <semaphore.h>

namespace korvotool {

class SearchPool {
  public:
    static constexpr int kMaxSlots = 384;
    static constexpr int kMaxTaps = 4096;

    enum Command : int { kNone = 0, kExpand = 1, kQuit = 2 };

    // A search node asleep in its own process, waiting to be expanded or let go.
    struct Slot {
        sem_t wake;
        int command;
        int used;
        uint32_t id;
        uint32_t frame;
        uint32_t diamondMask;
        int diamonds;
        int taps;
        float x, y;
    };

    struct Shared {
        pthread_mutex_t lock;
        sem_t tokens;          // one per process allowed to run
        sem_t reports;         // posted once per entry of the arrival queue
        std::atomic<int> busy; // processes running or about to
        std::atomic<int> stop; // everyone leaves as soon as they see it
        std::atomic<uint32_t> nextId;
        std::atomic<uint64_t> frames;     // simulated by every process together
        std::atomic<uint64_t> stepNanos;  // time those frames took to step
        std::atomic<uint64_t> candidates; // taps tried
        std::atomic<uint64_t> expansions; // nodes whose waiting was explored
        std::atomic<uint32_t> everTaken;  // diamonds taken in some explored run
        std::atomic<uint32_t> crashed;    // search processes ended by a signal
        int usedSlots;
        int queue[kMaxSlots + 1];
        int queueHead, queueTail;
        // Best run so far (under lock).
        int bestDiamonds;
        float bestY;
        // The run that finished as asked (under lock).
        int found;
        uint32_t finishFrame;
        int finishDiamonds;
        int tapCount;
        uint32_t taps[kMaxTaps];
        // Whether the run still finishes as asked without tap i (1 yes, 2 no).
        int8_t withoutTap[kMaxTaps];
        // The tape's check, written by the replaying process.
        char outcome[128];
        Slot slots[kMaxSlots];
    };

    SearchPool();
    ~SearchPool();
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;
    bool ok() const { return _shared != nullptr && _keys != nullptr; }

    Shared& shared() { return *_shared; }
    // Forgets every state (between passes of a search).
    void clearStates();
    // Marks `key` as explored by `owner`. Returns the owner it had before (0: it was new, and
    // is now `owner`'s).
    uint32_t claim(uint64_t key, uint32_t owner);
    // The owner of `key`, 0 when nobody explored it.
    uint32_t ownerOf(uint64_t key) const;

    void lock() { pthread_mutex_lock(&_shared->lock); }
    void unlock() { pthread_mutex_unlock(&_shared->lock); }

  private:
    static constexpr uint64_t kTableSize = uint64_t(1) << 23;
    Shared* _shared = nullptr;
    std::atomic<uint64_t>* _keys = nullptr;
    std::atomic<uint32_t>* _owners = nullptr;
};

} // namespace korvotool
