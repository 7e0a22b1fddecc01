#include "LevelSolver.h"

#include "ForkFootprint.h"
#include "LevelProbe.h"
#include "SearchPool.h"
#include "app/TapePlayer.h"
#include "engine/base/Log.h"
#include "engine/base/MemoryCheckpoint.h"
#include "engine/storage/FileUtils.h"
#include "play/PlaySnapshot.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvotool {
namespace {

using Clock = std::chrono::steady_clock;

// A diamond outweighs any height, and a tap costs a little height: the search grows the
// node with the most diamonds first, then the highest, then the one with fewer taps.
constexpr double kDiamondWeight = 100000;
constexpr double kTapCost = 12;

// What a process of the search carries; fork() gives every child its own copy.
struct Worker {
    SearchPool* pool = nullptr;
    LevelProbe* probe = nullptr;
    const SolveSettings* settings = nullptr;
    int step = 1;
    uint32_t id = 0;
    std::vector<uint32_t> taps; // press frames of the taps that led here
    uint64_t frames = 0;        // simulated here, not yet counted in the pool
    uint64_t stepNanos = 0;     // and the time they took
    std::string scratch;        // under it every process keeps the saves a finish writes
    int chain = 0;              // forks between this process and the one at the level's start
    // Taps and the waiting path are tried here from a snapshot of the node's state, not in
    // forked children; a fork is left only for a new node.
    bool snapshots = false;
    double nodeScore = 0; // of the node this process grows
    bool forked = false;  // forkWithSpareToken started a child
    int job = -1;         // the job this process is (or was forked from); -1: nodes sleep in processes
};

Worker gWorker;

SearchPool::Shared& shared() {
    return gWorker.pool->shared();
}

// The hero's height in bands of 64 units: the states a run meets one after another mostly
// share it. A function of the quantised height in the state key, so equal keys share it too.
uint32_t nearOf(const LevelProbe& probe) {
    return uint32_t(int64_t(std::floor(double(probe.heroY()) / 64.0)));
}

// A branch lost to a crash would make the search's answer quietly worse; it is counted and
// reported. A process dies running, so its token and its place among the busy come back here
// (else the search would wait for it for ever).
void noteExit(int status) {
    if (!WIFSIGNALED(status)) return;
    shared().crashed.fetch_add(1, std::memory_order_relaxed);
    shared().busy.fetch_sub(1);
    sem_post(&shared().tokens);
}

bool stopping() {
    return shared().stop.load(std::memory_order_relaxed) != 0;
}

void flushFrames() {
    shared().frames.fetch_add(gWorker.frames, std::memory_order_relaxed);
    shared().stepNanos.fetch_add(gWorker.stepNanos, std::memory_order_relaxed);
    gWorker.frames = 0;
    gWorker.stepNanos = 0;
}

void stepProbe(bool down) {
    const Clock::time_point before = Clock::now();
    gWorker.probe->step(down);
    gWorker.stepNanos +=
        uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - before).count());
    ++gWorker.frames;
    if (const uint32_t mask = gWorker.probe->diamondMask())
        shared().everTaken.fetch_or(mask, std::memory_order_relaxed);
}

// Ends this process: its token and its place among the busy go back.
[[noreturn]] void leave() {
    flushFrames();
    shared().busy.fetch_sub(1);
    sem_post(&shared().tokens);
    _exit(0);
}

// A finish records the level in the progress save; processes finishing at the same moment
// must not write over each other's files.
void ownSaves() {
    const std::string dir = gWorker.scratch + std::to_string(getpid()) + "/";
    if (mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST)
        engine::FileUtils::getInstance()->setWritablePath(dir);
}

void waitToken() {
    while (sem_wait(&shared().tokens) != 0 && errno == EINTR) {
    }
}

// Forks a child counted busy; -1 in this process when there is none (then it is not counted),
// 0 in the child, which starts as a search child does.
pid_t forkBusy() {
    shared().busy.fetch_add(1);
    const pid_t pid = fork();
    if (pid == 0) {
        gWorker.frames = 0;
        gWorker.stepNanos = 0;
        ++gWorker.chain;
        ownSaves();
    } else if (pid < 0) {
        shared().busy.fetch_sub(1);
    }
    return pid;
}

// Starts a child that runs with this process's token; this process waits for another.
// Returns true in the child.
bool forkWithToken() {
    const pid_t pid = forkBusy();
    if (pid > 0) waitToken(); // else no child: its token is ours again
    return pid == 0;
}

// Starts a child with a token no process holds, if there is one: a job would idle otherwise.
// Returns true in the child; `gWorker.forked` says in this process whether a child took it.
bool forkWithSpareToken() {
    gWorker.forked = false;
    if (sem_trywait(&shared().tokens) != 0) return false;
    const pid_t pid = forkBusy();
    if (pid < 0) sem_post(&shared().tokens);
    gWorker.forked = pid > 0;
    return pid == 0;
}

// The finish was reached with enough diamonds. The search ends once the nodes growing now are
// done (one of them may finish the same way with a tap less); the run with the fewest taps,
// then the earliest finish, is the answer.
void offerFinish() {
    SearchPool::Shared& s = shared();
    const int taps = int(gWorker.taps.size());
    const uint32_t frame = uint32_t(gWorker.probe->frame());
    gWorker.pool->lock();
    const bool better = !s.found || taps < s.tapCount || (taps == s.tapCount && frame < s.finishFrame);
    if (better && taps <= SearchPool::kMaxTaps) {
        s.found = 1;
        s.finishFrame = frame;
        s.finishDiamonds = gWorker.probe->diamonds();
        s.tapCount = taps;
        for (int i = 0; i < taps; ++i)
            s.taps[i] = gWorker.taps[std::size_t(i)];
        s.fewestTaps.store(taps);
    }
    gWorker.pool->unlock();
    sem_post(&s.reports);
}

void expand();

// Stores this node's taps in its slot, which becomes a kept node. False when there is no room.
bool storeTaps(SearchPool::Slot& sl) {
    SearchPool::Shared& s = shared();
    const uint32_t tapCount = uint32_t(gWorker.taps.size());
    if (s.tapsStored.load() + tapCount > SearchPool::kTapStore) return false;
    sl.tapsAt = s.tapsStored.fetch_add(tapCount);
    std::copy(gWorker.taps.begin(), gWorker.taps.end(), gWorker.pool->tapStore() + sl.tapsAt);
    sl.replay = 1;
    return true;
}

void announce(int slot) {
    SearchPool::Shared& s = shared();
    s.queue[s.queueTail] = slot;
    s.queueTail = (s.queueTail + 1) % (SearchPool::kMaxSlots + 1);
}

// Fills the free slot with the node this process is at, and announces it; a node kept as its
// taps stores them. False when there is no room for the taps (the node is lost). Called with
// the pool locked.
bool fillSlot(int slot, bool kept, int stateKept) {
    SearchPool::Shared& s = shared();
    LevelProbe& probe = *gWorker.probe;
    SearchPool::Slot& sl = s.slots[slot];
    sl.used = 1;
    sl.command = SearchPool::kNone;
    sl.replay = 0;
    sl.key = probe.stateKey();
    sl.id = gWorker.id;
    sl.frame = uint32_t(probe.frame());
    sl.diamondMask = probe.diamondMask();
    sl.diamonds = probe.diamonds();
    sl.taps = int(gWorker.taps.size());
    sl.x = probe.heroX();
    sl.y = probe.heroY();
    sl.stateKept = stateKept;
    if (kept && !storeTaps(sl)) {
        sl.used = 0;
        s.lost.fetch_add(1); // no room for its taps: what it leads to stays unexplored
        return false;
    }
    if (!kept) ++s.sleeping;
    ++s.usedSlots;
    announce(slot);
    if (sl.diamonds > s.bestDiamonds || (sl.diamonds == s.bestDiamonds && sl.y > s.bestY)) {
        s.bestDiamonds = sl.diamonds;
        s.bestY = sl.y;
    }
    return true;
}

int freeSlot() {
    SearchPool::Shared& s = shared();
    for (int i = 0; i < SearchPool::kMaxSlots; ++i) {
        if (!s.slots[i].used) return i;
    }
    return -1;
}

// The node this process is at is kept as its taps at once, with no process of its own: from a
// snapshot, a fork for a node that is seldom grown costs more than playing it again if it is.
void keepAsTaps(int stateKept = 0) {
    SearchPool& pool = *gWorker.pool;
    for (;;) {
        if (stopping()) return;
        pool.lock();
        const int slot = freeSlot();
        if (slot >= 0) fillSlot(slot, true, stateKept);
        pool.unlock();
        if (slot >= 0) break;
        usleep(500); // the director lets a poor node go to make room
    }
    sem_post(&shared().reports);
}

// Becomes a search node: takes a slot, says so, and sleeps until told to grow or to go. Far
// down the process tree a fork costs more than playing the taps again from the level's start
// (the kernel's work for a fork grows with every ancestor), so a node that deep is kept as its
// taps instead and this process leaves; so is a sleeping node the director tells to make way
// for better ones.
[[noreturn]] void arrive() {
    SearchPool& pool = *gWorker.pool;
    SearchPool::Shared& s = shared();
    int slot = -1;
    bool kept = false;
    while (slot < 0) {
        if (stopping()) leave();
        pool.lock();
        kept = gWorker.chain >= gWorker.settings->forkDepth || s.sleeping >= 2 * gWorker.settings->asleep ||
               s.sleeping >= SearchPool::kMaxSlots / 2;
        slot = freeSlot();
        if (slot >= 0 && !fillSlot(slot, kept, 0)) {
            pool.unlock();
            leave();
        }
        pool.unlock();
        if (slot < 0) usleep(500); // the director lets a poor node go to make room
    }
    sem_post(&s.reports);
    if (kept) leave();
    flushFrames();
    s.busy.fetch_sub(1);
    sem_post(&s.tokens);
    SearchPool::Slot& sl = s.slots[slot];
    while (sem_wait(&sl.wake) != 0 && errno == EINTR) {
    }
    const int command = sl.command;
    pool.lock();
    --s.sleeping;
    if (command == SearchPool::kKeep && storeTaps(sl)) {
        sl.command = SearchPool::kNone;
        announce(slot);
        pool.unlock();
        sem_post(&s.reports);
        _exit(0);
    }
    if (command == SearchPool::kKeep) s.lost.fetch_add(1);
    sl.used = 0;
    --s.usedSlots;
    pool.unlock();
    if (command != SearchPool::kExpand) _exit(0);
    // The director counted us busy before waking us.
    waitToken();
    s.expansions.fetch_add(1, std::memory_order_relaxed);
    expand();
    leave();
}

// Whether the tap is down on frame `f` of a run with `taps` (press frames, in order); `next`
// is the first tap not yet over, and moves on as `f` does.
bool tapDownAt(const std::vector<uint32_t>& taps, std::size_t& next, uint64_t f) {
    while (next < taps.size() && taps[next] + uint64_t(kSolverTapFrames) <= f)
        ++next;
    return next < taps.size() && taps[next] <= f;
}

// Plays `taps` from the level's start up to `frame`: the way to a kept node. These frames are
// counted apart from the search's own.
void playAgainTo(const std::vector<uint32_t>& taps, uint64_t frame) {
    LevelProbe& probe = *gWorker.probe;
    const Clock::time_point before = Clock::now();
    const uint64_t from = probe.frame();
    std::size_t next = 0;
    while (probe.frame() < frame && ((probe.frame() & 255) != 0 || !stopping()))
        probe.step(tapDownAt(taps, next, probe.frame()));
    shared().replayed.fetch_add(probe.frame() - from, std::memory_order_relaxed);
    shared().replayNanos.fetch_add(
        uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - before).count()),
        std::memory_order_relaxed);
}

// Grows a kept node, in a child of the process at the level's start.
[[noreturn]] void growKept(int slot) {
    SearchPool& pool = *gWorker.pool;
    SearchPool::Shared& s = shared();
    LevelProbe& probe = *gWorker.probe;
    SearchPool::Slot& sl = s.slots[slot];
    const uint32_t frame = sl.frame;
    const uint64_t key = sl.key;
    gWorker.id = sl.id;
    gWorker.taps.assign(pool.tapStore() + sl.tapsAt, pool.tapStore() + sl.tapsAt + sl.taps);
    pool.lock();
    sl.used = 0;
    --s.usedSlots;
    pool.unlock();
    // The director counted us busy before asking for us.
    waitToken();
    s.expansions.fetch_add(1, std::memory_order_relaxed);
    playAgainTo(gWorker.taps, frame);
    if (stopping()) leave();
    if (probe.stateKey() != key) {
        // The same taps led elsewhere: the simulation is not deterministic, and the node is lost.
        s.lost.fetch_add(1);
        leave();
    }
    expand();
    leave();
}

void reapChildren();
void waitForAllChildren();

// Waits for `sem` at most 20 ms; true when it was posted.
bool waitAWhile(sem_t& sem) {
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += 20 * 1000 * 1000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000;
    }
    return sem_timedwait(&sem, &until) == 0;
}

// The process that holds the level at its start and forks a child for every kept node the
// director wants grown. It runs no frames and holds no token.
[[noreturn]] void holdStart() {
    SearchPool& pool = *gWorker.pool;
    SearchPool::Shared& s = shared();
    for (;;) {
        // Its children are reaped as they end, even while nothing is asked: a child a signal
        // ended gives its token back only then.
        reapChildren();
        if (!waitAWhile(s.startWake)) continue;
        pool.lock();
        const int slot = s.startQueue[s.startHead];
        s.startHead = (s.startHead + 1) % (SearchPool::kMaxSlots + 1);
        pool.unlock();
        if (slot < 0) {
            waitForAllChildren();
            _exit(0);
        }
        const pid_t pid = fork();
        if (pid == 0) {
            gWorker.frames = 0;
            gWorker.stepNanos = 0;
            gWorker.chain = 1;
            ownSaves();
            growKept(slot);
        }
        if (pid < 0) {
            s.lost.fetch_add(1);
            pool.lock();
            s.slots[slot].used = 0;
            --s.usedSlots;
            pool.unlock();
            s.busy.fetch_sub(1);
        }
    }
}

double scoreOf(int diamonds, float y, std::size_t taps) {
    return kDiamondWeight * diamonds + y - kTapCost * double(taps);
}

// Whether the node this process has just reached should sleep in a process of its own rather
// than be kept as its taps. Only one a child could hold (not too deep), and only when a fork
// (a few ms) is likely to cost less than playing the node again from the start should it be
// grown: a node that beats the one it came from is likely grown soon, and the share of nodes
// grown so far tells how likely the others are.
bool worthAProcess() {
    constexpr double kForkInFrames = 80; // frames played in the time a fork takes
    const LevelProbe& probe = *gWorker.probe;
    if (gWorker.chain + 1 >= gWorker.settings->forkDepth) return false;
    if (scoreOf(probe.diamonds(), probe.heroY(), gWorker.taps.size()) > gWorker.nodeScore) return true;
    const double grownShare =
        double(shared().expansions.load()) / double(std::max<uint64_t>(1, shared().arrivals.load()));
    return grownShare * double(probe.frame()) > kForkInFrames;
}

// A kept state's tag: its slot and node, so that a state whose node is gone is seen to be.
uint64_t stateTag(int slot, uint32_t id) {
    return (uint64_t(uint32_t(slot) + 1) << 32) | id;
}
constexpr uint64_t kStartTag = 0; // the level's start, from which a job plays other nodes' taps

// The node a job's tap reached is kept as its taps, and (when the tap was played here, not in
// a child) its state is kept as well, in memory all jobs share, so any job can grow it without
// playing it again; its worth decides which kept states make way when that memory is full.
void keepForJob(bool here) {
    LevelProbe& probe = *gWorker.probe;
    // The counts go to the pool first: a restore of the state would bring them back.
    flushFrames();
    SearchPool& pool = *gWorker.pool;
    SearchPool::Shared& s = shared();
    for (;;) {
        if (stopping()) return;
        pool.lock();
        const int slot = freeSlot();
        if (slot >= 0) s.slots[slot].used = 1; // ours until filled
        pool.unlock();
        if (slot >= 0) {
            const double worth = scoreOf(probe.diamonds(), probe.heroY(), gWorker.taps.size());
            const bool kept = here && PlaySnapshot::keep(stateTag(slot, gWorker.id), worth);
            pool.lock();
            fillSlot(slot, true, kept ? 1 : 0);
            pool.unlock();
            break;
        }
        usleep(500); // the director lets a poor node go to make room
    }
    sem_post(&s.reports);
}

// Once a finish is found, a run with more taps cannot be the answer (one with as many still
// can, by finishing earlier).
bool beaten(std::size_t taps) {
    return int(taps) > shared().fewestTaps.load(std::memory_order_relaxed);
}

// Plays a tap from the current frame and follows the hero until it can jump again (a new
// node), or dies, finishes, or meets a state someone else explores. A new node needs a
// process to wait in: when the tap is tried from a snapshot, a child is forked for it there.
void playTap(bool fromSnapshot) {
    SearchPool& pool = *gWorker.pool;
    LevelProbe& probe = *gWorker.probe;
    shared().candidates.fetch_add(1, std::memory_order_relaxed);
    gWorker.id = shared().nextId.fetch_add(1);
    gWorker.taps.push_back(uint32_t(probe.frame()));
    const uint64_t release = probe.frame() + kSolverTapFrames;
    bool airborne = false;
    for (int f = 0; f < gWorker.settings->maxFlight; ++f) {
        if (stopping() || beaten(gWorker.taps.size())) return;
        stepProbe(probe.frame() < release);
        if (probe.dead()) return;
        if (probe.finished()) {
            if (probe.diamonds() >= gWorker.settings->diamonds) offerFinish();
            return;
        }
        if (probe.held()) continue;
        if (pool.claim(probe.stateKey(), nearOf(probe), gWorker.id) != 0) return;
        if (!probe.canJump()) {
            airborne = true;
        } else if (airborne) {
            shared().arrivals.fetch_add(1, std::memory_order_relaxed);
            if (gWorker.job >= 0) {
                keepForJob(fromSnapshot);
                return;
            }
            if (!fromSnapshot) arrive();
            if (worthAProcess()) {
                if (forkWithToken()) arrive();
            } else {
                keepAsTaps();
            }
            return;
        }
    }
}

[[noreturn]] void tryTap() {
    playTap(false);
    leave();
}

// Runs the hero on without taps from this node and leaves every state it meets claimed by
// this node, so taps tried on the way that only bring the hero back onto the same path are
// seen as nothing new.
void playScout() {
    SearchPool& pool = *gWorker.pool;
    LevelProbe& probe = *gWorker.probe;
    for (int f = 0; f < gWorker.settings->maxWait; ++f) {
        if (stopping()) break;
        stepProbe(false);
        if (probe.dead() || probe.finished()) break;
        const uint32_t owner = pool.claim(probe.stateKey(), nearOf(probe), gWorker.id);
        if (owner != 0 && owner != gWorker.id) break;
    }
}

[[noreturn]] void scout() {
    playScout();
    leave();
}

// Plays `what` from a snapshot of this process's state and puts the state back, as a forked
// child would have left it. False when no snapshot could be taken (then nothing was played).
// A state that does not come back exactly (its key differs) is lost with this node.
template <typename Play> bool playFromSnapshot(Play what) {
    LevelProbe& probe = *gWorker.probe;
    // The counts go to the pool first: the restore takes this process's own back.
    flushFrames();
    const uint64_t key = probe.stateKey();
    const uint64_t frame = probe.frame();
    if (!PlaySnapshot::take()) return false;
    what();
    flushFrames();
    if (!PlaySnapshot::restore() || probe.frame() != frame || probe.stateKey() != key) {
        shared().lost.fetch_add(1);
        leave();
    }
    return true;
}

void expand() {
    SearchPool& pool = *gWorker.pool;
    LevelProbe& probe = *gWorker.probe;
    gWorker.nodeScore = scoreOf(probe.diamonds(), probe.heroY(), gWorker.taps.size());
    // The waiting path first, from a snapshot or in a child, so this process still holds the
    // node's state.
    gWorker.snapshots = gWorker.snapshots && playFromSnapshot(playScout);
    if (!gWorker.snapshots) {
        if (forkWithToken()) scout();
        // forkWithToken took a token for us; the scout has one of its own.
        sem_post(&shared().tokens);
        int status = 0;
        while (wait(&status) < 0 && errno == EINTR) {
        }
        noteExit(status);
        waitToken();
    }

    int sinceTry = gWorker.step; // the first frame the hero stands on is always tried
    for (int f = 0; f <= gWorker.settings->maxWait; ++f) {
        if (stopping() || beaten(gWorker.taps.size())) return;
        if (probe.finished()) {
            if (probe.diamonds() >= gWorker.settings->diamonds) offerFinish();
            return;
        }
        if (probe.dead()) return;
        if (f > 0 && pool.ownerOf(probe.stateKey(), nearOf(probe)) != gWorker.id) return;
        if (probe.canJump()) {
            if (sinceTry >= gWorker.step && !beaten(gWorker.taps.size() + 1)) {
                sinceTry = 0;
                // A job left idle takes the tap in a child; else it is tried here. (Jobs that
                // grow node after node are never left idle for long: they take other nodes.)
                gWorker.forked = false;
                if (gWorker.snapshots && gWorker.job < 0 && forkWithSpareToken()) tryTap();
                if (!gWorker.snapshots || (!gWorker.forked && !playFromSnapshot([] { playTap(true); }))) {
                    if (forkWithToken()) tryTap();
                }
            }
            ++sinceTry;
        } else {
            sinceTry = gWorker.step;
        }
        if (f == gWorker.settings->maxWait) break;
        stepProbe(false);
    }
}

struct Queued {
    double score;
    uint32_t frame;
    int slot;
    bool operator<(const Queued& o) const {
        if (score != o.score) return score > o.score;
        if (frame != o.frame) return frame < o.frame;
        return slot < o.slot;
    }
};

double scoreOf(const SearchPool::Slot& s) {
    return scoreOf(s.diamonds, s.y, std::size_t(s.taps));
}

// A job that cannot get back to the level's start ends with this; a new one is made for it.
constexpr int kJobMadeAnew = 3;

// What a job does with the node given to it: goes back to the node's state, the one kept (by
// whichever job) or by playing the node's taps again from the level's start, and grows it.
// False when the job cannot get back to the level's start any more; the node then goes back to
// the director.
bool growGiven(int slot) {
    SearchPool& pool = *gWorker.pool;
    SearchPool::Shared& s = shared();
    LevelProbe& probe = *gWorker.probe;
    SearchPool::Slot& sl = s.slots[slot];
    // On the stack: a restore brings the globals back as they were when the state was kept.
    const int job = gWorker.job;
    const uint32_t id = sl.id;
    const uint32_t frame = sl.frame;
    const uint64_t key = sl.key;
    const uint64_t tag = stateTag(slot, id);
    const bool kept = sl.stateKept != 0 && PlaySnapshot::restoreKept(tag);
    if (kept) {
        PlaySnapshot::forget(tag);
    } else if (!PlaySnapshot::restoreKept(kStartTag)) {
        pool.lock();
        sl.stateKept = 0;
        announce(slot);
        pool.unlock();
        sem_post(&s.reports);
        return false;
    }
    gWorker.job = job;
    gWorker.id = id;
    gWorker.frames = 0;
    gWorker.stepNanos = 0;
    gWorker.snapshots = true;
    ownSaves(); // the state may be another job's, with its folder
    gWorker.taps.assign(pool.tapStore() + sl.tapsAt, pool.tapStore() + sl.tapsAt + sl.taps);
    pool.lock();
    sl.used = 0;
    --s.usedSlots;
    pool.unlock();
    s.expansions.fetch_add(1, std::memory_order_relaxed);
    if (kept) {
        s.restored.fetch_add(1, std::memory_order_relaxed);
    } else {
        playAgainTo(gWorker.taps, frame);
        if (stopping()) return true;
    }
    if (probe.frame() != frame || probe.stateKey() != key) {
        // The state kept or played again is not the node's: the node is lost.
        s.lost.fetch_add(1);
        return true;
    }
    expand();
    return true;
}

void noteKeptBytes() {
    const uint64_t bytes = engine::MemoryCheckpoint::pictureBytes();
    uint64_t most = shared().keptBytes.load();
    while (bytes > most && !shared().keptBytes.compare_exchange_weak(most, bytes)) {
    }
}

// Plays `taps` on from the probe's frame, from tap `next` on, and says whether the run
// finishes with enough diamonds.
bool finishesWith(const std::vector<uint32_t>& taps, std::size_t next, uint64_t limit) {
    LevelProbe& probe = *gWorker.probe;
    while (probe.frame() < limit) {
        stepProbe(tapDownAt(taps, next, probe.frame()));
        if (probe.dead()) return false;
        if (probe.finished()) return probe.diamonds() >= gWorker.settings->diamonds;
    }
    return false;
}

// The check's states are worth more than any node's, so they push those out of a full store
// (the search is over), but never the level's start.
constexpr double kCheckWorth = 1e300;

uint64_t checkTag(uint32_t walk, int tap) {
    return (uint64_t(0xffffffffu) << 32) | (uint64_t(walk & 0xffffu) << 16) | uint32_t(tap);
}

// Goes back to a state some job kept; the job's own fields of the worker stay this job's.
bool restoreKeptHere(uint64_t tag) {
    const int job = gWorker.job;
    flushFrames();
    if (!PlaySnapshot::restoreKept(tag)) return false;
    gWorker.job = job;
    gWorker.chain = 1;
    gWorker.frames = 0;
    gWorker.stepNanos = 0;
    gWorker.snapshots = true;
    ownSaves(); // the state may be another job's, with its folder
    return true;
}

// Whether the checked run finishes as asked without tap `k`, from the state before it.
bool finishesWithout(int k) {
    const SearchPool::TapCheck& c = shared().check;
    const std::vector<uint32_t> rest(c.taps + k + 1, c.taps + c.count);
    return finishesWith(rest, 0, c.limit);
}

// The walk along the checked run: before each tap the state is kept for the jobs that play on
// without it (or, with no room to keep it, that is tried here from a snapshot); after the last
// tap the run itself plays on to say whether it finishes.
void walkCheckedRun() {
    SearchPool::TapCheck& c = shared().check;
    LevelProbe& probe = *gWorker.probe;
    if (!restoreKeptHere(kStartTag) || probe.frame() != 0) {
        c.finishes = 2;
        return;
    }
    const std::vector<uint32_t> taps(c.taps, c.taps + c.count);
    std::size_t next = 0;
    for (int k = 0; k < c.count; ++k) {
        while (probe.frame() < taps[std::size_t(k)])
            stepProbe(tapDownAt(taps, next, probe.frame()));
        c.keys[k] = probe.stateKey();
        flushFrames(); // a job restoring the state must not count these frames again
        if (PlaySnapshot::keep(checkTag(c.walk, k), kCheckWorth)) {
            c.kept[k] = 1;
        } else {
            c.kept[k] = 2;
            if (!playFromSnapshot([k] { shared().withoutTap[k] = finishesWithout(k) ? 1 : 2; }))
                shared().withoutTap[k] = 2; // untried: the tap stays
        }
        c.walked.store(k + 1);
        sem_post(&shared().reports);
    }
    c.finishes = finishesWith(taps, next, c.limit) ? 1 : 2;
}

// Plays the checked run on without tap `k` from the state the walk kept before it (or, when
// that is gone, from the level's start).
void tryWithout(int k) {
    SearchPool::TapCheck& c = shared().check;
    LevelProbe& probe = *gWorker.probe;
    const uint64_t tag = checkTag(c.walk, k);
    if (restoreKeptHere(tag)) {
        PlaySnapshot::forget(tag);
    } else if (restoreKeptHere(kStartTag)) {
        playAgainTo(std::vector<uint32_t>(c.taps, c.taps + k), c.taps[k]);
    } else {
        shared().withoutTap[k] = 2;
        return;
    }
    if (probe.frame() != c.taps[k] || probe.stateKey() != c.keys[k]) {
        shared().withoutTap[k] = 2; // not the walk's state: the tap stays
        return;
    }
    shared().withoutTap[k] = finishesWithout(k) ? 1 : 2;
}

// A process of the search told to go for good prints nothing more. Its output closes now, not
// when it ends: the kernel takes a while to take back the memory of the jobs and of the kept
// states (a tenth of a second for 512 MB), and a pipe reading the command's output would wait
// for that, which nobody needs to.
void closeOutput() {
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
}

// A job: grows the nodes the director gives it until told to go.
[[noreturn]] void work(int job) {
    SearchPool::Shared& s = shared();
    SearchPool::Job& j = s.jobs[job];
    gWorker.job = job;
    gWorker.chain = 1;
    if (stopping()) {
        j.state = SearchPool::kJobGone;
        sem_post(&s.reports);
        _exit(0);
    }
    bool grewAny = false;
    for (;;) {
        j.state = SearchPool::kJobIdle;
        sem_post(&s.reports);
        while (!waitAWhile(j.wake)) {
            reapChildren(); // the children of taps tried when no snapshot could be taken
            if (stopping() && !s.keepJobs) _exit(0);
        }
        if (j.state == SearchPool::kJobQuit) {
            closeOutput();
            _exit(0);
        }
        waitToken(); // the director counted us busy
        bool grown = true;
        if (j.task == SearchPool::kTaskWalk) {
            walkCheckedRun();
        } else if (j.task == SearchPool::kTaskWithout) {
            tryWithout(j.tap);
        } else {
            grown = growGiven(j.slot);
        }
        flushFrames();
        noteKeptBytes();
        if (!grown) j.state = SearchPool::kJobGone;
        s.busy.fetch_sub(1);
        sem_post(&s.tokens);
        // Made anew only if it got anywhere: a job that cannot even start would start for ever.
        if (!grown) _exit(grewAny ? kJobMadeAnew : 0);
        grewAny = true;
    }
}

void startJob(int job) {
    SearchPool::Job& j = shared().jobs[job];
    j.state = SearchPool::kJobStarting;
    const pid_t pid = fork();
    if (pid == 0) work(job);
    j.pid = pid;
    if (pid < 0) j.state = SearchPool::kJobGone;
}

// The process that holds the level at its start when jobs grow the nodes: it makes the jobs,
// and a job that crashed or cannot get back to the start any more anew.
[[noreturn]] void superviseJobs(int jobs) {
    SearchPool::Shared& s = shared();
    for (int job = 0; job < jobs; ++job)
        startJob(job);
    bool closed = false;
    for (;;) {
        if (s.jobsQuit && !closed) {
            closeOutput();
            closed = true;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid == 0 || (pid < 0 && errno == EINTR)) {
            waitAWhile(s.supervisorWake);
            continue;
        }
        if (pid < 0) _exit(0);
        int job = 0;
        while (job < jobs && s.jobs[job].pid != pid)
            ++job;
        if (job == jobs) {
            noteExit(status);
            continue;
        }
        SearchPool::Job& j = s.jobs[job];
        if (WIFSIGNALED(status)) {
            // What it was growing is missing; it gives back its place among the busy here.
            s.crashed.fetch_add(1, std::memory_order_relaxed);
            if (j.state == SearchPool::kJobGiven) {
                s.busy.fetch_sub(1);
                sem_post(&s.tokens);
            }
        }
        const bool again =
            !stopping() && j.state != SearchPool::kJobQuit &&
            (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == kJobMadeAnew));
        j.state = SearchPool::kJobGone;
        if (again) startJob(job);
        sem_post(&s.reports);
    }
}

// Gives every idle job the best node. Returns whether any job is still there to give nodes to.
bool giveNodesToJobs(SearchPool& pool, std::set<Queued>& open, int jobs) {
    SearchPool::Shared& s = pool.shared();
    bool anyJob = false;
    for (int job = 0; job < jobs; ++job) {
        SearchPool::Job& j = s.jobs[job];
        const int state = j.state.load();
        anyJob = anyJob || state != SearchPool::kJobGone;
        if (state != SearchPool::kJobIdle || open.empty()) continue;
        const auto pick = open.begin();
        s.busy.fetch_add(1);
        j.task = SearchPool::kTaskGrow;
        j.slot = pick->slot;
        j.state = SearchPool::kJobGiven;
        open.erase(pick);
        sem_post(&j.wake);
    }
    return anyJob;
}

void quitJobs(SearchPool& pool, int jobs) {
    pool.shared().stop = 1; // a job made anew just now leaves as it sees this
    pool.shared().jobsQuit = 1;
    sem_post(&pool.shared().supervisorWake);
    for (int job = 0; job < jobs; ++job) {
        SearchPool::Job& j = pool.shared().jobs[job];
        if (j.state == SearchPool::kJobGone) continue;
        j.state = SearchPool::kJobQuit;
        sem_post(&j.wake);
    }
}

// Tells a node to grow or to go: a sleeping one through its semaphore; a kept one is grown by
// the process at the level's start, or just forgotten.
void command(SearchPool& pool, int slot, int what) {
    SearchPool::Shared& s = pool.shared();
    SearchPool::Slot& sl = s.slots[slot];
    if (!sl.replay) {
        sl.command = what;
        sem_post(&sl.wake);
        return;
    }
    pool.lock();
    if (what == SearchPool::kExpand) {
        s.startQueue[s.startTail] = slot;
        s.startTail = (s.startTail + 1) % (SearchPool::kMaxSlots + 1);
    } else {
        sl.used = 0;
        --s.usedSlots;
    }
    pool.unlock();
    if (what == SearchPool::kExpand) sem_post(&s.startWake);
}

void stopHoldingStart(SearchPool& pool) {
    SearchPool::Shared& s = pool.shared();
    pool.lock();
    s.startQueue[s.startTail] = -1;
    s.startTail = (s.startTail + 1) % (SearchPool::kMaxSlots + 1);
    pool.unlock();
    sem_post(&s.startWake);
}

// Blocks until every child of this process has ended.
void waitForAllChildren() {
    int status = 0;
    for (;;) {
        if (wait(&status) > 0) {
            noteExit(status);
        } else if (errno != EINTR) {
            return;
        }
    }
}

void reapChildren() {
    int status = 0;
    while (waitpid(-1, &status, WNOHANG) > 0)
        noteExit(status);
}

// One pass of the search with taps tried every `step` frames. Returns whether it found a run.
bool searchPass(SearchPool& pool, LevelProbe& probe, const SolveSettings& settings, int step,
                Clock::time_point deadline, bool& timedOut, bool& letGo) {
    SearchPool::Shared& s = pool.shared();
    pool.clearStates();
    s.stop = 0;
    s.busy = 0;
    s.queueHead = s.queueTail = 0;
    s.startHead = s.startTail = 0;
    s.sleeping = 0;
    s.tapsStored = 0;
    s.jobsGrow = 0;
    s.keepJobs = 0;
    s.fewestTaps = INT_MAX;
    for (int job = 0; job < settings.jobs; ++job)
        s.jobs[job].state = SearchPool::kJobGone;
    while (sem_trywait(&s.startWake) == 0) {
    }
    while (sem_trywait(&s.tokens) == 0) {
    }
    while (sem_trywait(&s.reports) == 0) {
    }
    for (int i = 0; i < settings.jobs; ++i)
        sem_post(&s.tokens);

    const std::string scratch = gWorker.scratch;
    gWorker = Worker{&pool,
                     &probe,
                     &settings,
                     step,
                     0,
                     {},
                     0,
                     0,
                     scratch,
                     0,
                     settings.snapshots && PlaySnapshot::available()};
    std::fflush(stdout);
    std::fflush(stderr);
    s.busy.fetch_add(1); // the first node's process
    s.jobsQuit = 0;
    while (sem_trywait(&s.supervisorWake) == 0) {
    }
    s.supervisor = 0;
    const pid_t first = fork();
    if (first > 0) s.supervisor = first;
    if (first == 0) {
        engine::setLogLevel(engine::LogLevel::Error);
        leaveUnusedLibrariesOutOfForks();
        shareRelocatedReadOnlyData();
        ownSaves();
        if (gWorker.snapshots) {
            PlaySnapshot::setKeepBudget(std::size_t(settings.keepMegabytes) << 20);
            // Room in the heap now, so that play seldom grows it (which starts every kept state anew).
            engine::MemoryCheckpoint::reserveHeap(std::size_t(64) << 20);
        }
        const uint64_t startKey = probe.stateKey();
        if (gWorker.snapshots && PlaySnapshot::keep(kStartTag, HUGE_VAL) &&
            PlaySnapshot::restoreKept(kStartTag) && probe.stateKey() == startKey) {
            // Jobs grow node after node, from states they keep: no process sleeps with a node.
            s.jobsGrow = 1;
            s.busy.fetch_sub(1); // no first node's process
            for (int job = 0; job < settings.jobs; ++job)
                s.jobs[job].state = SearchPool::kJobStarting; // before the director looks for them
            gWorker.id = s.nextId.fetch_add(1);
            pool.claim(probe.stateKey(), nearOf(probe), gWorker.id);
            pool.lock();
            fillSlot(freeSlot(), true, 0);
            pool.unlock();
            sem_post(&s.reports);
            superviseJobs(settings.jobs);
        }
        PlaySnapshot::drop();
        const pid_t root = fork();
        if (root == 0) {
            gWorker.chain = 1;
            ownSaves();
            waitToken();
            gWorker.id = s.nextId.fetch_add(1);
            pool.claim(probe.stateKey(), nearOf(probe), gWorker.id);
            arrive();
        }
        if (root < 0) s.busy.fetch_sub(1);
        holdStart();
    }
    if (first < 0) {
        s.busy.fetch_sub(1);
        return false;
    }

    std::set<Queued> open;
    std::set<int> keeping; // sleeping nodes told to become kept ones, not yet back
    int expanding = 0;     // nodes told to grow whose processes may still run
    auto takeArrivals = [&] {
        pool.lock();
        std::vector<int> arrived;
        while (s.queueHead != s.queueTail) {
            arrived.push_back(s.queue[s.queueHead]);
            s.queueHead = (s.queueHead + 1) % (SearchPool::kMaxSlots + 1);
        }
        pool.unlock();
        for (int slot : arrived) {
            keeping.erase(slot);
            if (s.stop) {
                command(pool, slot, SearchPool::kQuit);
            } else {
                open.insert({scoreOf(s.slots[slot]), s.slots[slot].frame, slot});
            }
        }
    };
    for (;;) {
        waitAWhile(s.reports);
        reapChildren();
        takeArrivals();
        if (!s.stop && Clock::now() > deadline) {
            timedOut = s.found == 0;
            s.stop = 1;
        }
        if (!s.stop && s.found && s.busy.load() == 0) {
            s.keepJobs = s.jobsGrow; // for the check of the taps
            s.stop = 1;
        }
        if (s.stop) {
            for (const Queued& q : open)
                command(pool, q.slot, SearchPool::kQuit);
            open.clear();
            if (s.busy.load() == 0) {
                takeArrivals();
                pool.lock();
                const int used = s.usedSlots;
                pool.unlock();
                if (used == 0) break;
            }
            continue;
        }
        // Make room before the slots run out: the poorest nodes go.
        const int free = SearchPool::kMaxSlots - s.usedSlots;
        for (int room = free; room < 4 * settings.jobs + 8 && !open.empty(); ++room) {
            letGo = true; // what remains unexplored proves nothing now
            auto worst = std::prev(open.end());
            command(pool, worst->slot, SearchPool::kQuit);
            open.erase(worst);
        }
        // Only the best nodes stay asleep; the others are kept as their taps.
        pool.lock();
        int asleep = s.sleeping - int(keeping.size());
        pool.unlock();
        for (auto q = open.rbegin(); asleep > settings.asleep && q != open.rend();) {
            if (s.slots[q->slot].replay) {
                ++q;
                continue;
            }
            keeping.insert(q->slot);
            command(pool, q->slot, SearchPool::kKeep);
            q = std::make_reverse_iterator(open.erase(std::next(q).base()));
            --asleep;
        }
        if (s.jobsGrow) {
            if (!s.found && !giveNodesToJobs(pool, open, settings.jobs)) {
                // Every job is gone for good: what remains is not explored.
                s.lost.fetch_add(1);
                s.stop = 1;
                continue;
            }
        } else {
            // Grow the best nodes while fewer than --jobs are growing.
            expanding = s.busy.load();
            while (!s.found && expanding < settings.jobs && !open.empty()) {
                const Queued best = *open.begin();
                open.erase(open.begin());
                s.busy.fetch_add(1);
                ++expanding;
                command(pool, best.slot, SearchPool::kExpand);
            }
        }
        if (!s.found && open.empty() && s.busy.load() == 0) {
            takeArrivals();
            if (open.empty() && s.busy.load() == 0) break; // every reachable state explored
        }
    }
    // Everyone has left or is leaving (but the jobs that stay for the check); collect them.
    if (s.keepJobs) return true;
    if (s.jobsGrow) {
        quitJobs(pool, settings.jobs);
    } else {
        stopHoldingStart(pool);
    }
    waitForAllChildren();
    return s.found != 0;
}

// The taps the run can do without, each on its own. One process walks the taps and, before
// each, plays on without it (in a child, or from a snapshot of the walk).
std::vector<int> needlessTaps(SearchPool& pool, const std::vector<uint32_t>& taps, uint64_t limit) {
    SearchPool::Shared& s = pool.shared();
    for (std::size_t i = 0; i < taps.size(); ++i)
        s.withoutTap[i] = 0;
    s.busy = 0;
    std::fflush(stdout);
    std::fflush(stderr);
    s.busy.fetch_add(1);
    waitToken();
    if (fork() == 0) {
        engine::setLogLevel(engine::LogLevel::Error);
        leaveUnusedLibrariesOutOfForks();
        shareRelocatedReadOnlyData();
        ownSaves();
        LevelProbe& probe = *gWorker.probe;
        for (std::size_t k = 0; k < taps.size(); ++k) {
            while (probe.frame() < taps[k]) {
                const bool down = k > 0 && probe.frame() < taps[k - 1] + uint64_t(kSolverTapFrames);
                stepProbe(down);
            }
            const auto playWithout = [&] {
                const std::vector<uint32_t> rest(taps.begin() + long(k) + 1, taps.end());
                s.withoutTap[k] = finishesWith(rest, 0, limit) ? 1 : 2;
            };
            // As a tap tried while growing a node: in a child while a job is idle, else from a
            // snapshot here.
            if (gWorker.snapshots && forkWithSpareToken()) {
                playWithout();
                leave();
            }
            if (!gWorker.snapshots || (!gWorker.forked && !playFromSnapshot(playWithout))) {
                if (forkWithToken()) {
                    playWithout();
                    leave();
                }
            }
        }
        leave();
    }
    waitForAllChildren();
    sem_post(&s.tokens);
    std::vector<int> needless;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        if (s.withoutTap[i] == 1) needless.push_back(int(i));
    }
    return needless;
}

struct TapsChecked {
    bool walked = false;   // false: the check could not be made (no job left to make it)
    bool finishes = false; // the run with every one of the taps
    std::vector<int> needless;
};

// The needless-tap check made by the jobs that stay after the search: one walks the run and
// keeps the state before each tap, the others play on from those states without the tap, each
// as soon as the walk has passed it.
// `walking` is called once the walk is given to a job (what this process does meanwhile).
TapsChecked checkTapsInJobs(SearchPool& pool, const std::vector<uint32_t>& taps, uint64_t limit, int jobs,
                            const std::function<void()>& walking) {
    SearchPool::Shared& s = pool.shared();
    SearchPool::TapCheck& c = s.check;
    TapsChecked out;
    ++c.walk;
    c.count = int(taps.size());
    c.limit = limit;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        c.taps[i] = taps[i];
        c.kept[i] = 0;
        s.withoutTap[i] = 0;
    }
    c.walked = 0;
    c.finishes = 0;
    const auto give = [&](int job, int task, int tap) {
        SearchPool::Job& j = s.jobs[job];
        s.busy.fetch_add(1);
        j.task = task;
        j.tap = tap;
        j.state = SearchPool::kJobGiven;
        sem_post(&j.wake);
    };
    std::vector<int> given(std::size_t(jobs), -2); // per job: the tap it tries, -1 the walk, -2 none
    int walker = -1;
    int next = 0; // the first tap no job was given yet
    for (;;) {
        bool anyJob = false;
        bool working = false;
        for (int job = 0; job < jobs; ++job) {
            const int state = s.jobs[job].state.load();
            anyJob = anyJob || state != SearchPool::kJobGone;
            if (state == SearchPool::kJobGiven) {
                working = true;
                continue;
            }
            // Done, or gone without an answer: an untried tap stays, a broken walk checks nothing.
            int& mine = given[std::size_t(job)];
            if (mine >= 0 && s.withoutTap[mine] == 0) s.withoutTap[mine] = 2;
            if (mine == -1 && c.finishes == 0) c.finishes = 2;
            mine = -2;
            if (state != SearchPool::kJobIdle) continue;
            if (walker < 0) {
                walker = job;
                mine = -1;
                give(job, SearchPool::kTaskWalk, 0);
                working = true;
                walking();
                continue;
            }
            while (next < c.walked.load() && c.kept[next] != 1)
                ++next;
            if (next < c.walked.load()) {
                mine = next;
                give(job, SearchPool::kTaskWithout, next++);
                working = true;
            }
        }
        if (walker >= 0 && !working && c.finishes != 0) break;
        if (!anyJob) return out;
        // (No child of this process is reaped here: a replay of the taps may run meanwhile.)
        waitAWhile(s.reports);
    }
    out.walked = c.walked.load() == c.count;
    out.finishes = c.finishes == 1;
    for (int i = 0; i < c.count; ++i) {
        if (s.withoutTap[i] == 0) s.withoutTap[i] = 2;
        if (s.withoutTap[i] == 1) out.needless.push_back(i);
    }
    return out;
}

// Whether `taps` played from the level's start (in a child) finish with enough diamonds.
bool finishesFromStart(SearchPool& pool, const std::vector<uint32_t>& taps, uint64_t limit) {
    SearchPool::Shared& s = pool.shared();
    s.withoutTap[0] = 0;
    std::fflush(stdout);
    std::fflush(stderr);
    if (fork() == 0) {
        engine::setLogLevel(engine::LogLevel::Error);
        ownSaves();
        s.withoutTap[0] = finishesWith(taps, 0, limit) ? 1 : 2;
        flushFrames();
        _exit(0);
    }
    waitForAllChildren();
    return s.withoutTap[0] == 1;
}

// Replays `tape` from a restart in a child and returns its result line.
// Starts replaying `tape` from a restart in a child, which writes its result line for
// `replayLine`. Returns the child (-1: none could be made).
pid_t startReplay(SearchPool& pool, const platform::InputTape& tape, const LevelRestart& restart) {
    SearchPool::Shared& s = pool.shared();
    s.outcome[0] = 0;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        engine::setLogLevel(engine::LogLevel::Error);
        ownSaves();
        // The restart keeps this folder rather than making (and leaving behind) one of its own.
        setenv("KORVO_DATA_DIR", engine::FileUtils::getInstance()->getWritablePath().c_str(), 1);
        restart(tape.seed());
        const TapeRunResult r = playTape(tape, tape.lastFrame() + 60 * 60);
        std::snprintf(s.outcome, sizeof s.outcome, "%s", r.outcome.c_str());
        _exit(0);
    }
    return pid;
}

// The result line of the replay `startReplay` started, once it is over.
std::string replayLine(SearchPool& pool, pid_t replay) {
    int status = 0;
    if (replay > 0) waitpid(replay, &status, 0);
    return pool.shared().outcome;
}

// A replay no longer wanted (its taps changed) ends at once.
void abandonReplay(pid_t replay) {
    if (replay <= 0) return;
    kill(replay, SIGKILL);
    int status = 0;
    waitpid(replay, &status, 0);
}

platform::InputTape tapeOf(const std::vector<uint32_t>& taps) {
    platform::InputTape tape;
    for (uint32_t t : taps) {
        tape.events.push_back({t, true});
        tape.events.push_back({uint64_t(t) + kSolverTapFrames, false});
    }
    return tape;
}

} // namespace

SolveResult solveRunningLevel(const SolveSettings& settings, const LevelRestart& restart) {
    SolveResult result;
    const Clock::time_point start = Clock::now();
    // On the heap, where a snapshot of the play state holds it too (the stack is not kept).
    const auto probeOnHeap = std::make_unique<LevelProbe>();
    LevelProbe& probe = *probeOnHeap;
    if (!probe.hasHero()) {
        result.error = "the level has no hero";
        return result;
    }
    for (int i = 0; i < probe.diamondCount(); ++i)
        result.diamondsAt.push_back({probe.diamondX(i), probe.diamondY(i)});
    if (probe.diamondCount() < settings.diamonds) {
        result.error = "the level has " + std::to_string(probe.diamondCount()) + " diamonds, fewer than " +
                       std::to_string(settings.diamonds);
        return result;
    }
    SearchPool pool;
    if (!pool.ok()) {
        result.error = "no shared memory for the search";
        return result;
    }
    // Every search process makes a folder of its own: in memory, where that costs little.
    std::string tmpl =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm/korvo-solve-XXXXXX" : "/tmp/korvo-solve-XXXXXX";
    const char* scratch = mkdtemp(tmpl.data());
    if (!scratch) {
        result.error = "no scratch folder for the search";
        return result;
    }
    gWorker.scratch = std::string(scratch) + "/";
    // Children whose parents are gone come to us, so none is left a zombie.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(settings.timeLimit));
    // Every third frame first: a window of three frames is always met. Then every frame,
    // for levels that need a tap on one exact frame.
    bool timedOut = false;
    bool found = false;
    bool letGo = false;
    for (int step : {3, 1}) {
        const Clock::time_point now = Clock::now();
        const Clock::time_point passEnd = step == 3 ? now + (deadline - now) / 2 : deadline;
        letGo = false;
        found = searchPass(pool, probe, settings, step, passEnd, timedOut, letGo);
        if (found || (timedOut && step == 1)) break;
        if (Clock::now() >= deadline) break;
        timedOut = false;
    }
    SearchPool::Shared& s = pool.shared();
    // The search may keep a tap that only jumps in place; leave out what the run can do without.
    // Those it can do without one by one usually go all at once; when they cannot, the first
    // goes, and the rest are tried again. A run that finishes much later than the one found is
    // not wanted: the runs without a tap that never finish end two seconds after it.
    std::vector<uint32_t> taps(s.taps, s.taps + (found ? s.tapCount : 0));
    const bool checkInJobs = found && s.keepJobs;
    pid_t replay = -1; // replaying `replayed` from a restart
    std::vector<uint32_t> replayed;
    if (checkInJobs) {
        s.stop = 0;
        const uint64_t limit = uint64_t(s.finishFrame) + 60 * 2;
        // The run to check next, and the taps known to finish should it not.
        std::vector<uint32_t> candidate = taps;
        std::vector<uint32_t> fallback;
        bool firstWalk = true;
        while (!candidate.empty() && Clock::now() < deadline) {
            // A run with taps left out is often the last checked: its replay runs meanwhile
            // (started once the walk is under way: a fork of this process takes a while).
            const TapsChecked checked = checkTapsInJobs(pool, candidate, limit, settings.jobs, [&] {
                if (firstWalk) return;
                abandonReplay(replay);
                replay = startReplay(pool, tapeOf(candidate), restart);
                replayed = candidate;
            });
            firstWalk = false;
            if (!checked.walked) break;
            if (!checked.finishes) {
                // Leaving out several taps at once lost the finish: one at a time, then.
                if (fallback.empty()) break;
                candidate = fallback;
                fallback.clear();
                continue;
            }
            taps = candidate;
            if (checked.needless.empty()) break;
            std::vector<uint32_t> fewer;
            for (std::size_t i = 0, n = 0; i < taps.size(); ++i) {
                if (n < checked.needless.size() && checked.needless[n] == int(i)) {
                    ++n;
                } else {
                    fewer.push_back(taps[i]);
                }
            }
            fallback.clear();
            if (checked.needless.size() > 1) {
                fallback = taps;
                fallback.erase(fallback.begin() + checked.needless.front());
            } else {
                taps = fewer; // the run without that one tap was seen to finish
            }
            candidate = fewer;
        }
        if (!fallback.empty() && candidate != taps) taps = fallback; // the time ran out before the check
        quitJobs(pool, settings.jobs);
    } else if (found) {
        s.stop = 0;
        const uint64_t limit = uint64_t(s.finishFrame) + 60 * 2;
        while (!taps.empty() && Clock::now() < deadline) {
            const std::vector<int> needless = needlessTaps(pool, taps, limit);
            if (needless.empty()) break;
            std::vector<uint32_t> fewer;
            for (std::size_t i = 0, n = 0; i < taps.size(); ++i) {
                if (n < needless.size() && needless[n] == int(i)) {
                    ++n;
                } else {
                    fewer.push_back(taps[i]);
                }
            }
            if (needless.size() > 1 && finishesFromStart(pool, fewer, limit)) {
                taps = fewer;
            } else {
                taps.erase(taps.begin() + needless.front());
            }
        }
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);

    result.frames = s.frames.load();
    result.stepSeconds = double(s.stepNanos.load()) * 1e-9;
    result.candidates = s.candidates.load();
    result.expansions = s.expansions.load();
    result.everTaken = s.everTaken.load();
    result.crashed = s.crashed.load();
    result.lost = s.lost.load();
    result.replayedFrames = s.replayed.load();
    result.replaySeconds = double(s.replayNanos.load()) * 1e-9;
    result.restoredNodes = s.restored.load();
    result.keptMegabytes = double(s.keptBytes.load()) / double(1 << 20);
    result.bestDiamonds = s.bestDiamonds;
    result.bestY = s.bestY;
    result.timedOut = timedOut;
    result.exhausted = !found && !timedOut && !letGo && s.crashed.load() == 0 && s.lost.load() == 0;
    if (found) {
        result.found = true;
        result.tapCount = int(taps.size());
        result.tape = tapeOf(taps);
        if (replay <= 0 || replayed != taps) {
            abandonReplay(replay);
            replay = startReplay(pool, result.tape, restart);
        }
        result.outcome = replayLine(pool, replay);
    } else {
        abandonReplay(replay);
    }
    // The jobs were told to go before the tape's replay; they end on their own.
    if (checkInJobs && s.supervisor > 0) waitpid(s.supervisor, nullptr, WNOHANG);
    std::error_code ec;
    std::filesystem::remove_all(gWorker.scratch, ec);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

} // namespace korvotool
