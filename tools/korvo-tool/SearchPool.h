#pragma once
// What the processes of a search share: the play state fork() copies is each process's own,
// and this map, made before the first fork, is the one thing they all see. It holds the
// table of states already explored (first comer owns a state), the tokens that keep at most
// --jobs processes running, the search nodes (asleep in a process, or kept as the taps that
// lead to them) with the queue through which they announce themselves, and the queue of
// kept nodes the process at the level's start is to play again.
#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <semaphore.h>

namespace korvotool {

class SearchPool {
  public:
    static constexpr int kMaxSlots = 4096;
    static constexpr int kMaxTaps = 4096;
    static constexpr int kMaxJobs = 256;
    static constexpr uint32_t kTapStore = uint32_t(1) << 22; // taps of the kept nodes

    enum Command : int { kNone = 0, kExpand = 1, kQuit = 2, kKeep = 3 };

    // A search node waiting to be expanded or let go: asleep in its own process, or kept as
    // its taps (`replay`), which the process at the level's start plays again to grow it.
    struct Slot {
        sem_t wake;
        int command;
        int used;
        int replay;
        uint32_t tapsAt; // a kept node's taps: tapStore[tapsAt .. tapsAt + taps)
        int stateKept;   // 1: the node's state is kept too, for any job to grow it from (0: not)
        uint64_t key;    // the node's state, which playing its taps again must meet
        uint32_t id;
        uint32_t frame;
        uint32_t diamondMask;
        int diamonds;
        int taps;
        float x, y;
    };

    // A process that grows node after node, each from a state it keeps or by playing the
    // node's taps again from the level's start, which it keeps too.
    enum JobState : int { kJobStarting = 0, kJobIdle = 1, kJobGiven = 2, kJobQuit = 3, kJobGone = 4 };
    // What a job is given: a node to grow, or, once a run is found, a part of the check for
    // taps the run can do without (the walk along the run, or the run without one tap).
    enum JobTask : int { kTaskGrow = 0, kTaskWalk = 1, kTaskWithout = 2 };
    struct Job {
        sem_t wake;
        std::atomic<int> state;
        int task;
        int slot; // the node given to it
        int tap;  // kTaskWithout: the tap left out
        int pid;
    };

    // The check of a found run's taps: one job walks the run and keeps the state before each
    // tap; the others play on from those states without the tap.
    struct TapCheck {
        uint32_t walk; // tells one walk's kept states from the last's
        int count;
        uint64_t limit; // a run that has not finished by this frame does not count
        uint32_t taps[kMaxTaps];
        uint64_t keys[kMaxTaps]; // the state key at each tap's frame on the walk
        // 1: the state before tap i is kept for any job; 2: the walk tried tap i itself.
        int8_t kept[kMaxTaps];
        std::atomic<int> walked; // taps the walk has passed
        int finishes;            // the walked run itself: 1 finishes as asked, 2 not, 0 not known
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
        std::atomic<uint64_t> arrivals;   // nodes reached
        std::atomic<uint32_t> everTaken;  // diamonds taken in some explored run
        std::atomic<uint32_t> crashed;    // search processes ended by a signal
        std::atomic<uint32_t> lost;       // kept nodes that could not be kept or met again
        std::atomic<uint64_t> replayed;   // frames played again to reach kept nodes
        std::atomic<uint64_t> replayNanos;
        std::atomic<uint64_t> restored;  // nodes grown from a state a job kept
        std::atomic<uint64_t> keptBytes; // the most a job's kept states took
        int jobsGrow; // the search's nodes are grown by jobs (else each sleeps in a process)
        std::atomic<uint32_t> tapsStored;
        int usedSlots;
        int sleeping; // slots whose node sleeps in a process (under lock)
        int queue[kMaxSlots + 1];
        int queueHead, queueTail;
        // Best run so far (under lock).
        int bestDiamonds;
        float bestY;
        // The run that finished as asked (under lock).
        int found;
        std::atomic<int> fewestTaps; // of the finishes found so far (INT_MAX: none yet)
        uint32_t finishFrame;
        int finishDiamonds;
        int tapCount;
        uint32_t taps[kMaxTaps];
        // Whether the run still finishes as asked without tap i (1 yes, 2 no).
        int8_t withoutTap[kMaxTaps];
        // Found: the jobs stay for the check of the taps (else they leave with the search).
        int keepJobs;
        TapCheck check;
        // The process that holds the level's start and makes the jobs; it is woken when they
        // are told to go for good.
        int supervisor;
        sem_t supervisorWake;
        std::atomic<int> jobsQuit;
        // The tape's check, written by the replaying process.
        char outcome[128];
        // Kept nodes to grow, for the process at the level's start (-1: leave).
        sem_t startWake;
        int startQueue[kMaxSlots + 1];
        int startHead, startTail;
        Slot slots[kMaxSlots];
        Job jobs[kMaxJobs];
    };

    SearchPool();
    ~SearchPool();
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;
    bool ok() const { return _shared != nullptr && _states != nullptr && _taps != nullptr; }

    Shared& shared() { return *_shared; }
    uint32_t* tapStore() { return _taps; }
    // Forgets every state (between passes of a search).
    void clearStates();
    // Marks `key` as explored by `owner`. Returns the owner it had before (0: it was new, and
    // is now `owner`'s). `near` groups states a run meets one after another (equal keys must
    // give equal `near`): they share a stretch of the table, so a process touches few of its
    // pages, each of which costs a page fault the first time.
    uint32_t claim(uint64_t key, uint32_t near, uint32_t owner);
    // The owner of `key`, 0 when nobody explored it.
    uint32_t ownerOf(uint64_t key, uint32_t near) const;

    void lock() { pthread_mutex_lock(&_shared->lock); }
    void unlock() { pthread_mutex_unlock(&_shared->lock); }

  private:
    static constexpr uint64_t kTableSize = uint64_t(1) << 23;
    static constexpr uint64_t kStretch = uint64_t(1) << 13; // states of one `near` (32 pages)
    static uint64_t firstPlace(uint64_t key, uint32_t near);
    // A state and its owner side by side: a child touching a page of the table for the first
    // time takes a page fault, so a claim should touch one page, not two.
    struct State {
        std::atomic<uint64_t> key;
        std::atomic<uint32_t> owner;
        uint32_t unused;
    };
    Shared* _shared = nullptr;
    State* _states = nullptr;
    uint32_t* _taps = nullptr;
};

} // namespace korvotool
