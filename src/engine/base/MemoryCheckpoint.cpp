#include "engine/base/MemoryCheckpoint.h"

#include "engine/base/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVO_NO_CHECKPOINT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVO_NO_CHECKPOINT 1
#endif
#endif
#if !defined(__linux__) || defined(__EMSCRIPTEN__)
#define KORVO_NO_CHECKPOINT 1
#endif

namespace engine {
namespace {
bool gPrepared = false;
} // namespace

bool MemoryCheckpoint::isPrepared() {
    return gPrepared;
}
} // namespace engine

#ifndef KORVO_NO_CHECKPOINT

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#if __has_include(<sys/rseq.h>)
#include <linux/rseq.h>
#include <sys/rseq.h>
#endif
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t kMaxRegions = 8192;
// Pages that may be copied aside at once (256 MiB of copies, reserved, not committed).
constexpr std::size_t kMaxPages = 65536;
// Past this many written pages, a mark makes them read-only again and starts counting anew, so
// that pages play wrote once long ago are not copied at every mark for ever (and the split
// mappings stay far below the kernel's limit).
constexpr std::size_t kMaxKeptPages = 4096;
// While pictures are kept, starting anew would lose them all; it waits until this many.
constexpr std::size_t kMaxKeptPagesWithPictures = 16384;
constexpr std::size_t kMaxPictures = 2048;
// The pictures' pages are mapped into a process a stretch at a time, not a fault per page.
constexpr std::size_t kStoreStretchPages = 512;
constexpr std::size_t kMaxStoreStretches = 65536; // 128 GiB of pictures
constexpr uint32_t kNoCell = UINT32_MAX;
constexpr std::size_t kMaxSkipPages = 64;
constexpr std::size_t kMapsBufferBytes = std::size_t(8) << 20;
// Tracked pages the bitmap can describe: 64 GiB of writable memory.
constexpr std::size_t kMaxTrackedPages = std::size_t(16) << 20;

// What the C library's thread record holds up to the thread id, with room to spare.
constexpr std::size_t kThreadRecordBytes = 1024;

struct Region {
    uintptr_t begin, end;
    std::size_t firstPage; // its first page's index among all tracked pages
};

// A kept picture of the memory: the pages that differed from the base (their bytes at the
// first mark), every other page being the base. Processes forked after the first mark share
// the base, so any of them can restore it.
struct Picture {
    bool used;
    uint64_t tag;
    double value;
    uint64_t generation; // the base's
    uint32_t first;      // its first cell, in the order of the pages' addresses; kNoCell: none
    uint32_t cells;
    // Processes copying its pages in or out, with the store unlocked: it is let go only after
    // them (`doomed` meanwhile). Only a ready one (all its pages copied in) is found.
    int pins;
    bool doomed;
    bool ready;
};

// A page of the store: where the page it holds a copy of lives, and the next cell of its
// picture (or of the free cells).
struct Cell {
    uintptr_t page;
    uint32_t next;
};

// The pictures, in memory shared with every process forked after it was made.
struct Store {
    std::atomic<int> lockedBy;         // the process using the store, 0: none
    std::atomic<uint64_t> generations; // handed out at every new base, so no two share one
    std::size_t cells;
    std::size_t freeCount;
    uint32_t freeCell; // kNoCell: none
    std::size_t pictureCount;
    Picture pictures[kMaxPictures];
};

// Everything the checkpoint itself changes lives in mappings of its own that are never
// tracked, so a restore cannot take back its own bookkeeping.
struct Control {
    bool armed;
    bool overflow;
    bool handlerInstalled;
    bool warnedOfMappedBlocks;
    std::size_t pageSize;
    uintptr_t heapEnd; // the program break when the mappings were read
    uintptr_t skipPages[kMaxSkipPages];
    std::size_t skipCount;
    std::size_t regionCount;
    std::size_t trackedPages;
    std::size_t keptCount;
    std::size_t markedCount; // of those, the ones copied at the last mark
    // Changes whenever the base does (the first mark after a release, or the written pages
    // forgotten): no picture of another base can be restored.
    uint64_t generation;
    uint64_t ownGenerations; // handed out while there is no store
    long tidOffset;          // of the thread id in the thread's record; -1: not found
    struct sigaction previous;
    Region regions[kMaxRegions];
    uintptr_t kept[kMaxPages];  // pages written since the first mark, in the order first written
    uint32_t order[kMaxPages];  // scratch: written pages in the order of their addresses
    uintptr_t pages[kMaxPages]; // scratch: the pages of a picture
    // Stretches of the pictures' pages this process has mapped (see mapStoreStretch), and the
    // process they are true of: a forked child maps shared memory anew.
    pid_t mappedBy;
    uint64_t storeMapped[kMaxStoreStretches / 64];
};

Control* gControl = nullptr;
uint64_t* gWritten = nullptr;         // one bit per tracked page: written (writable again)
unsigned char* gBase = nullptr;       // kMaxPages pages: page i of `kept` as it was at the first mark
unsigned char* gCopies = nullptr;     // kMaxPages pages: page i of `kept` as it was at the last mark
char* gMaps = nullptr;                // the text of /proc/self/maps
Store* gStore = nullptr;              // shared
Cell* gCells = nullptr;               // shared, gStore->cells
unsigned char* gStorePages = nullptr; // shared, gStore->cells pages

void* reserve(std::size_t bytes) {
    void* p =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool isWritten(std::size_t page) {
    return (gWritten[page / 64] >> (page % 64)) & 1u;
}

void setWritten(std::size_t page, bool on) {
    if (on) {
        gWritten[page / 64] |= uint64_t(1) << (page % 64);
    } else {
        gWritten[page / 64] &= ~(uint64_t(1) << (page % 64));
    }
}

const Region* regionOf(uintptr_t address) {
    const Region* begin = gControl->regions;
    const Region* end = begin + gControl->regionCount;
    const Region* r =
        std::upper_bound(begin, end, address, [](uintptr_t a, const Region& reg) { return a < reg.begin; });
    if (r == begin) return nullptr;
    --r;
    return address < r->end ? r : nullptr;
}

// A write to a page still read-only: copy it aside as it was at the mark, then let the write
// go on. Anything else is a real fault and goes to whoever handled faults before.
void onFault(int sig, siginfo_t* info, void* context) {
    Control& c = *gControl;
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    if (c.armed && info->si_code == SEGV_ACCERR) {
        if (const Region* r = regionOf(address)) {
            const uintptr_t page = address & ~(uintptr_t(c.pageSize) - 1);
            const std::size_t index = r->firstPage + (page - r->begin) / c.pageSize;
            if (!isWritten(index)) {
                if (c.keptCount < kMaxPages) {
                    std::memcpy(gBase + c.keptCount * c.pageSize, reinterpret_cast<void*>(page), c.pageSize);
                    c.kept[c.keptCount++] = page;
                } else {
                    c.overflow = true; // this page's old bytes are lost: the restore will say so
                }
                if (mprotect(reinterpret_cast<void*>(page), c.pageSize, PROT_READ | PROT_WRITE) == 0) {
                    setWritten(index, true);
                    return;
                }
            }
        }
    }
    if (c.previous.sa_flags & SA_SIGINFO) {
        if (c.previous.sa_sigaction) {
            c.previous.sa_sigaction(sig, info, context);
            return;
        }
    } else if (c.previous.sa_handler != SIG_DFL && c.previous.sa_handler != SIG_IGN) {
        c.previous.sa_handler(sig);
        return;
    }
    // The default: the fault happens again without us, and ends the process as it would have.
    signal(SIGSEGV, SIG_DFL);
}

bool setUp() {
    if (gControl) return true;
    const long pageSize = sysconf(_SC_PAGESIZE);
    auto* control = static_cast<Control*>(reserve(sizeof(Control)));
    auto* written = static_cast<uint64_t*>(reserve(kMaxTrackedPages / 8));
    auto* base = static_cast<unsigned char*>(reserve(kMaxPages * std::size_t(pageSize)));
    auto* copies = static_cast<unsigned char*>(reserve(kMaxPages * std::size_t(pageSize)));
    auto* maps = static_cast<char*>(reserve(kMapsBufferBytes));
    if (!control || !written || !base || !copies || !maps || pageSize <= 0) {
        log(LogLevel::Warning, "MemoryCheckpoint: no memory for the copies; checkpoints are off");
        return false;
    }
    // The fault handler must not be the first to call what it calls: binding a function on
    // its first call writes the program's tables, which may then be read-only.
    mprotect(maps, std::size_t(pageSize), PROT_READ | PROT_WRITE);
    std::memcpy(maps + pageSize / 2, maps, std::size_t(pageSize) / 2);
    signal(SIGSEGV, signal(SIGSEGV, SIG_DFL));
    control->pageSize = std::size_t(pageSize);
    gWritten = written;
    gBase = base;
    gCopies = copies;
    gMaps = maps;
    // The thread id is the one word of the thread's record that differs between processes
    // forked from one another; a picture another process took brings back its id, which is
    // then put right.
    control->tidOffset = -1;
    const pid_t tid = pid_t(syscall(SYS_gettid));
    const char* self = reinterpret_cast<const char*>(pthread_self());
    int found = 0;
    for (long at = 0; at + long(sizeof(pid_t)) <= long(kThreadRecordBytes); at += long(sizeof(pid_t))) {
        pid_t v;
        std::memcpy(&v, self + at, sizeof v);
        if (v == tid) {
            control->tidOffset = at;
            ++found;
        }
    }
    if (found != 1) control->tidOffset = -1;
    gControl = control;
    return true;
}

// Reads a whole /proc file into gMaps (zero-terminated); false when it does not fit.
bool readProcFile(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t used = 0;
    for (;;) {
        const ssize_t n = read(fd, gMaps + used, kMapsBufferBytes - 1 - used);
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0) break;
        used += std::size_t(n);
        if (used >= kMapsBufferBytes - 1) {
            close(fd);
            return false;
        }
    }
    close(fd);
    gMaps[used] = 0;
    return true;
}

bool singleThreaded() {
    if (!readProcFile("/proc/self/status")) return false;
    const char* line = std::strstr(gMaps, "\nThreads:");
    return line && std::strtol(line + 9, nullptr, 10) == 1;
}

// Adds [begin, end) less the checkpoint's own mappings and the stack.
void addRegion(uintptr_t begin, uintptr_t end, const uintptr_t (*excluded)[2], int excludedCount) {
    for (int i = 0; i < excludedCount && begin < end; ++i) {
        const uintptr_t eb = excluded[i][0], ee = excluded[i][1];
        if (ee <= begin || eb >= end) continue;
        if (eb > begin) addRegion(begin, eb, excluded + i + 1, excludedCount - i - 1);
        begin = std::max(begin, ee);
    }
    if (begin >= end) return;
    Control& c = *gControl;
    const std::size_t pages = (end - begin) / c.pageSize;
    if (c.regionCount == kMaxRegions || c.trackedPages + pages > kMaxTrackedPages) {
        c.overflow = true;
        return;
    }
    c.regions[c.regionCount++] = {begin, end, c.trackedPages};
    c.trackedPages += pages;
}

// Finds every private writable mapping but the stack, the kernel's pages and our own.
bool readMappings() {
    Control& c = *gControl;
    c.regionCount = 0;
    c.trackedPages = 0;
    c.overflow = false;
    if (!readProcFile("/proc/self/maps")) return false;
    int local = 0;
    const uintptr_t stack = reinterpret_cast<uintptr_t>(&local);
    const auto pageEnd = [&c](const void* p, std::size_t bytes) {
        return (reinterpret_cast<uintptr_t>(p) + bytes + c.pageSize - 1) & ~(uintptr_t(c.pageSize) - 1);
    };
    const uintptr_t excluded[][2] = {
        {reinterpret_cast<uintptr_t>(gControl), pageEnd(gControl, sizeof(Control))},
        {reinterpret_cast<uintptr_t>(gWritten), pageEnd(gWritten, kMaxTrackedPages / 8)},
        {reinterpret_cast<uintptr_t>(gBase), pageEnd(gBase, kMaxPages * c.pageSize)},
        {reinterpret_cast<uintptr_t>(gCopies), pageEnd(gCopies, kMaxPages * c.pageSize)},
        {reinterpret_cast<uintptr_t>(gMaps), pageEnd(gMaps, kMapsBufferBytes)},
    };
    for (char* line = gMaps; *line;) {
        char* next = std::strchr(line, '\n');
        if (next) *next = 0;
        char* p = line;
        const uintptr_t begin = std::strtoull(p, &p, 16);
        const uintptr_t end = std::strtoull(p + 1, &p, 16);
        char perms[5] = {};
        std::memcpy(perms, p + 1, 4);
        // The kernel's own pages and the stack; the heap and named memory are kept.
        const bool kernels = std::strstr(p, " [stack") || std::strstr(p, " [vvar]") ||
                             std::strstr(p, " [vdso]") || std::strstr(p, " [vsyscall]");
        const bool tracked = perms[0] == 'r' && perms[1] == 'w' && perms[2] != 'x' && perms[3] == 'p' &&
                             !kernels && !(stack >= begin && stack < end);
        if (tracked) addRegion(begin, end, excluded, int(std::size(excluded)));
        if (!next) break;
        line = next + 1;
    }
    std::sort(c.regions, c.regions + c.regionCount,
              [](const Region& a, const Region& b) { return a.begin < b.begin; });
    c.heapEnd = reinterpret_cast<uintptr_t>(sbrk(0));
    return !c.overflow;
}

// The kernel writes the CPU the thread runs on into the thread's record at any return from
// the kernel; a write it cannot make there (the page read-only) ends the process. Without that
// registration the C library asks the kernel for the CPU instead.
// False when the registration stays (then no checkpoint can be kept).
bool stopCpuUpdates() {
#if __has_include(<sys/rseq.h>) && defined(SYS_rseq)
    if (__rseq_size == 0) return true; // the C library did not register
    auto* area =
        reinterpret_cast<struct rseq*>(static_cast<char*>(__builtin_thread_pointer()) + __rseq_offset);
    // Registered with the whole record's size; the library names the size of what it uses.
    for (const uint32_t length : {uint32_t(sizeof(struct rseq)), uint32_t(__rseq_size)}) {
        if (syscall(SYS_rseq, area, length, RSEQ_FLAG_UNREGISTER, RSEQ_SIG) == 0) {
            area->cpu_id = uint32_t(RSEQ_CPU_ID_UNINITIALIZED);
            return true;
        }
    }
    return errno == EINVAL && area->cpu_id == uint32_t(RSEQ_CPU_ID_UNINITIALIZED); // not registered now
#else
    return true;
#endif
}

// The kernel writes a forked child's thread id into the thread's record; a write the kernel
// makes to a read-only page is lost, not faulted, so that page is made writable first.
void touchThreadRecord() {
    volatile char* self = reinterpret_cast<volatile char*>(pthread_self());
    for (std::size_t at = 0; at < kThreadRecordBytes; at += 64)
        self[at] = self[at];
}

uint64_t newGeneration() {
    Control& c = *gControl;
    if (gStore) return gStore->generations.fetch_add(1) + 1;
    return (uint64_t(1) << 63) | ++c.ownGenerations;
}

bool arm() {
    Control& c = *gControl;
    if (!singleThreaded()) {
        log(LogLevel::Warning, "MemoryCheckpoint: another thread runs; no checkpoint is kept");
        return false;
    }
    if (!stopCpuUpdates()) {
        log(LogLevel::Warning,
            "MemoryCheckpoint: the kernel keeps writing the thread's CPU; no checkpoint is kept");
        return false;
    }
    if (!readMappings()) {
        log(LogLevel::Warning, "MemoryCheckpoint: the mappings could not be read; no checkpoint is kept");
        return false;
    }
    if (!c.handlerInstalled) {
        struct sigaction action {};
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGSEGV, &action, &c.previous) != 0) return false;
        c.handlerInstalled = true;
    }
    std::memset(gWritten, 0, (c.trackedPages + 63) / 64 * 8);
    c.keptCount = 0;
    c.markedCount = 0;
    c.generation = newGeneration();
    c.armed = true;
    for (std::size_t i = 0; i < c.regionCount; ++i) {
        const Region& r = c.regions[i];
        if (mprotect(reinterpret_cast<void*>(r.begin), r.end - r.begin, PROT_READ) != 0) {
            c.regionCount = i + 1; // what was made read-only is made writable again
            MemoryCheckpoint::release();
            logf(LogLevel::Warning,
                 "MemoryCheckpoint: memory at %p could not be made read-only (%s); no checkpoint is kept",
                 reinterpret_cast<void*>(r.begin), std::strerror(errno));
            return false;
        }
    }
    return true;
}

// Called with the store locked.
void dropPicture(Picture& p) {
    if (p.pins > 0) {
        p.doomed = true;
        return;
    }
    for (uint32_t cell = p.first; cell != kNoCell;) {
        const uint32_t next = gCells[cell].next;
        gCells[cell].next = gStore->freeCell;
        gStore->freeCell = cell;
        ++gStore->freeCount;
        cell = next;
    }
    p.first = kNoCell;
    p.cells = 0;
    p.used = false;
    --gStore->pictureCount;
}

// Called with the store locked.
Picture* findPicture(uint64_t tag) {
    if (gStore->pictureCount == 0) return nullptr;
    for (Picture& p : gStore->pictures) {
        if (p.used && p.ready && !p.doomed && p.tag == tag) return &p;
    }
    return nullptr;
}

// The picture worth least but `besides`, if it is worth less than `value`. Called locked.
Picture* worthLess(double value, const Picture* besides) {
    Picture* least = nullptr;
    for (Picture& q : gStore->pictures) {
        if (q.used && q.pins == 0 && &q != besides && (!least || q.value < least->value)) least = &q;
    }
    return least && least->value < value ? least : nullptr;
}

// The store is shared. Its lock keeps nothing in the thread's record (a restore may write
// that record while the lock is held), and a process that ended holding it leaves it to the
// next, which goes on: what it was changing is at worst a picture that no longer matches,
// which the caller's own checks see.
void lockStore() {
    const int me = int(getpid());
    for (int tries = 0;; ++tries) {
        int holder = 0;
        if (gStore->lockedBy.compare_exchange_weak(holder, me, std::memory_order_acquire)) return;
        if (tries < 256) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
            continue;
        }
        sched_yield();
        if (tries % 1024 == 0 && holder != 0 && kill(holder, 0) != 0 && errno == ESRCH)
            gStore->lockedBy.compare_exchange_strong(holder, 0);
    }
}

void unlockStore() {
    gStore->lockedBy.store(0, std::memory_order_release);
}

// Every process maps each page of the pictures' shared memory it touches with a page fault of
// its own, and a job touches most of it in time; mapping a stretch at once, before the first
// touch, costs the kernel a fraction of that.
void mapStoreStretch(uint32_t cell) {
    Control& c = *gControl;
    const pid_t me = getpid();
    if (c.mappedBy != me) {
        std::memset(c.storeMapped, 0, sizeof c.storeMapped);
        c.mappedBy = me;
    }
    const std::size_t stretch = cell / kStoreStretchPages;
    if (stretch >= kMaxStoreStretches || (c.storeMapped[stretch / 64] >> (stretch % 64)) & 1u) return;
    c.storeMapped[stretch / 64] |= uint64_t(1) << (stretch % 64);
    const std::size_t first = stretch * kStoreStretchPages;
    const std::size_t pages = std::min(kStoreStretchPages, gStore->cells - first);
#ifdef MADV_POPULATE_WRITE
    madvise(gStorePages + first * c.pageSize, pages * c.pageSize, MADV_POPULATE_WRITE);
#endif
}

void unpin(Picture& p) {
    lockStore();
    --p.pins;
    if (p.pins == 0 && p.doomed) dropPicture(p);
    unlockStore();
}

// Copies into every written page its bytes of the last mark's copies, the first `covered`;
// the others are the base.
void putBack(std::size_t covered, const unsigned char* copies) {
    Control& c = *gControl;
    for (std::size_t i = 0; i < c.keptCount; ++i) {
        const unsigned char* from = i < covered ? copies + i * c.pageSize : gBase + i * c.pageSize;
        if (c.skipCount &&
            std::find(c.skipPages, c.skipPages + c.skipCount, c.kept[i]) != c.skipPages + c.skipCount)
            continue;
        std::memcpy(reinterpret_cast<void*>(c.kept[i]), from, c.pageSize);
    }
}

bool leftOut(uintptr_t page) {
    const Control& c = *gControl;
    return c.skipCount &&
           std::find(c.skipPages, c.skipPages + c.skipCount, page) != c.skipPages + c.skipCount;
}

// Makes the pages written so far read-only again, runs of neighbours at once. Their bytes now
// are the new base, so no picture of the old one holds.
void forgetWrittenPages() {
    Control& c = *gControl;
    std::sort(c.kept, c.kept + c.keptCount);
    for (std::size_t i = 0; i < c.keptCount;) {
        std::size_t j = i + 1;
        while (j < c.keptCount && c.kept[j] == c.kept[j - 1] + c.pageSize)
            ++j;
        mprotect(reinterpret_cast<void*>(c.kept[i]), (j - i) * c.pageSize, PROT_READ);
        i = j;
    }
    std::memset(gWritten, 0, (c.trackedPages + 63) / 64 * 8);
    c.keptCount = 0;
    c.markedCount = 0;
    c.generation = newGeneration();
}

// A block the allocator maps on its own is unmapped when freed and moved when it grows, which a
// restore cannot take back; the blocks it keeps in the heap it can.
bool noMappedBlocks() {
    if (mallinfo2().hblks == 0) return true;
    if (!gControl->warnedOfMappedBlocks) {
        gControl->warnedOfMappedBlocks = true;
        log(LogLevel::Warning,
            "MemoryCheckpoint: memory is allocated in mappings of its own (allocated before "
            "MemoryCheckpoint::prepare, or very large); no checkpoint is kept");
    }
    return false;
}

} // namespace

bool MemoryCheckpoint::available() {
    return true;
}

void MemoryCheckpoint::prepare() {
    gPrepared = true;
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

void MemoryCheckpoint::reserveHeap(std::size_t bytes) {
    // Blocks under the size the allocator maps on its own come from the heap's end; freed
    // together they stay there as free room, since nothing is handed back after prepare.
    constexpr std::size_t kBlock = std::size_t(4) << 20;
    void* blocks[64];
    const std::size_t count = std::min<std::size_t>(bytes / kBlock, std::size(blocks));
    for (std::size_t i = 0; i < count; ++i)
        blocks[i] = std::malloc(kBlock);
    for (std::size_t i = 0; i < count; ++i)
        std::free(blocks[i]);
}

bool MemoryCheckpoint::mark() {
    if (!setUp()) return false;
    Control& c = *gControl;
    if (!noMappedBlocks()) {
        release();
        return false;
    }
    // The heap grew since the mappings were read: its new end is read again with the rest.
    if (c.armed && reinterpret_cast<uintptr_t>(sbrk(0)) != c.heapEnd) release();
    if (!c.armed && !arm()) return false;
    if (c.keptCount > (gStore && gStore->pictureCount > 0 ? kMaxKeptPagesWithPictures : kMaxKeptPages))
        forgetWrittenPages();
    touchThreadRecord();
    for (std::size_t i = 0; i < c.keptCount; ++i)
        std::memcpy(gCopies + i * c.pageSize, reinterpret_cast<const void*>(c.kept[i]), c.pageSize);
    c.markedCount = c.keptCount;
    c.overflow = false;
    return true;
}

bool MemoryCheckpoint::restore() {
    if (!gControl || !gControl->armed) return false;
    Control& c = *gControl;
    putBack(c.markedCount, gCopies);
    return !c.overflow;
}

void MemoryCheckpoint::setPictureBudget(std::size_t bytes) {
    if (!setUp()) return;
    Control& c = *gControl;
    if (gStore) {
        munmap(gStorePages, gStore->cells * c.pageSize);
        munmap(gCells, gStore->cells * sizeof(Cell));
        munmap(gStore, sizeof(Store));
        gStore = nullptr;
        gCells = nullptr;
        gStorePages = nullptr;
    }
    const std::size_t cells = std::min(bytes / c.pageSize, std::size_t(kNoCell - 1));
    if (cells == 0) return;
    // Shared with the processes forked from now on, and never tracked (shared memory is not).
    const auto share = [](std::size_t size) {
        void* p =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    };
    auto* store = static_cast<Store*>(share(sizeof(Store)));
    auto* cellsAt = static_cast<Cell*>(share(cells * sizeof(Cell)));
    auto* pages = static_cast<unsigned char*>(share(cells * c.pageSize));
    if (!store || !cellsAt || !pages) {
        if (store) munmap(store, sizeof(Store));
        if (cellsAt) munmap(cellsAt, cells * sizeof(Cell));
        if (pages) munmap(pages, cells * c.pageSize);
        logf(LogLevel::Warning, "MemoryCheckpoint: no room for %zu MB of pictures; none are kept",
             bytes >> 20);
        return;
    }
    // On from this process's own, so a base it has now stays told apart from every later one.
    store->generations = c.ownGenerations + 1;
    store->cells = cells;
    for (std::size_t i = 0; i < cells; ++i)
        cellsAt[i] = {0, i + 1 < cells ? uint32_t(i + 1) : kNoCell};
    store->freeCell = 0;
    store->freeCount = cells;
    for (Picture& p : store->pictures)
        p.first = kNoCell;
    gCells = cellsAt;
    gStorePages = pages;
    gStore = store;
    c.mappedBy = 0; // none of it is mapped yet
}

bool MemoryCheckpoint::keep(uint64_t tag, double value) {
    if (!setUp()) return false;
    Control& c = *gControl;
    if (!gStore || !noMappedBlocks()) return false;
    // A heap grown since the mappings were read is not watched beyond its old end; the next
    // mark reads the mappings again.
    if (c.armed && reinterpret_cast<uintptr_t>(sbrk(0)) != c.heapEnd) return false;
    if (!c.armed && !arm()) return false;
    if (c.overflow) return false;
    touchThreadRecord();
    // The pages that differ from the base, in the order of their addresses.
    std::size_t count = 0;
    for (std::size_t i = 0; i < c.keptCount; ++i) {
        if (std::memcmp(reinterpret_cast<const void*>(c.kept[i]), gBase + i * c.pageSize, c.pageSize) != 0)
            c.order[count++] = uint32_t(i);
    }
    std::sort(c.order, c.order + count, [&c](uint32_t a, uint32_t b) { return c.kept[a] < c.kept[b]; });
    lockStore();
    if (Picture* old = findPicture(tag)) dropPicture(*old);
    Picture* p = nullptr;
    for (Picture& q : gStore->pictures) {
        if (!q.used) {
            p = &q;
            break;
        }
    }
    // To make room, the pictures worth least go, as long as they are worth less.
    if (!p) {
        p = worthLess(value, nullptr);
        if (p) dropPicture(*p);
    }
    while (p && gStore->freeCount < count) {
        Picture* least = worthLess(value, p);
        if (!least) {
            p = nullptr;
        } else {
            dropPicture(*least);
        }
    }
    if (!p) {
        unlockStore();
        return false;
    }
    *p = {true, tag, value, c.generation, kNoCell, uint32_t(count), 1, false, false};
    ++gStore->pictureCount;
    uint32_t last = kNoCell;
    for (std::size_t k = 0; k < count; ++k) {
        const uint32_t cell = gStore->freeCell;
        gStore->freeCell = gCells[cell].next;
        --gStore->freeCount;
        gCells[cell] = {c.kept[c.order[k]], kNoCell};
        if (last == kNoCell) {
            p->first = cell;
        } else {
            gCells[last].next = cell;
        }
        last = cell;
    }
    unlockStore();
    // The cells are this picture's alone: their pages are copied with the store unlocked.
    for (uint32_t cell = p->first; cell != kNoCell; cell = gCells[cell].next)
        mapStoreStretch(cell);
    for (uint32_t cell = p->first; cell != kNoCell; cell = gCells[cell].next)
        std::memcpy(gStorePages + std::size_t(cell) * c.pageSize,
                    reinterpret_cast<const void*>(gCells[cell].page), c.pageSize);
    p->ready = true;
    unpin(*p);
    return true;
}

bool MemoryCheckpoint::restoreKept(uint64_t tag) {
    if (!gControl || !gControl->armed || !gStore) return false;
    Control& c = *gControl;
    if (c.overflow || reinterpret_cast<uintptr_t>(sbrk(0)) != c.heapEnd) return false;
    lockStore();
    Picture* p = findPicture(tag);
    if (!p || p->generation != c.generation || c.tidOffset < 0) {
        unlockStore();
        return false;
    }
    ++p->pins; // its cells stay its own while they are copied with the store unlocked
    unlockStore();
    std::size_t count = 0;
    for (uint32_t cell = p->first; cell != kNoCell; cell = gCells[cell].next) {
        c.pages[count++] = gCells[cell].page;
        mapStoreStretch(cell);
    }
    // Every written page the picture does not hold is the base; then its own pages (a write to
    // one not written here yet copies its base aside first, as any write does).
    for (std::size_t i = 0; i < c.keptCount; ++i) {
        if (leftOut(c.kept[i]) || std::binary_search(c.pages, c.pages + count, c.kept[i])) continue;
        std::memcpy(reinterpret_cast<void*>(c.kept[i]), gBase + i * c.pageSize, c.pageSize);
    }
    for (uint32_t cell = p->first; cell != kNoCell; cell = gCells[cell].next) {
        if (leftOut(gCells[cell].page)) continue;
        std::memcpy(reinterpret_cast<void*>(gCells[cell].page), gStorePages + std::size_t(cell) * c.pageSize,
                    c.pageSize);
    }
    unpin(*p);
    const pid_t tid = pid_t(syscall(SYS_gettid));
    std::memcpy(reinterpret_cast<char*>(pthread_self()) + c.tidOffset, &tid, sizeof tid);
    return !c.overflow;
}

bool MemoryCheckpoint::keeps(uint64_t tag) {
    if (!gControl || !gStore) return false;
    lockStore();
    const Picture* p = findPicture(tag);
    const bool ours = p && p->generation == gControl->generation && gControl->armed;
    unlockStore();
    return ours;
}

void MemoryCheckpoint::forget(uint64_t tag) {
    if (!gStore) return;
    lockStore();
    if (Picture* p = findPicture(tag)) dropPicture(*p);
    unlockStore();
}

std::size_t MemoryCheckpoint::pictureBytes() {
    return gStore ? (gStore->cells - gStore->freeCount) * gControl->pageSize : 0;
}

std::size_t MemoryCheckpoint::pictureCount() {
    return gStore ? gStore->pictureCount : 0;
}

void MemoryCheckpoint::release() {
    if (!gControl || !gControl->armed) return;
    Control& c = *gControl;
    for (std::size_t i = 0; i < c.regionCount; ++i) {
        const Region& r = c.regions[i];
        mprotect(reinterpret_cast<void*>(r.begin), r.end - r.begin, PROT_READ | PROT_WRITE);
    }
    c.armed = false;
    c.keptCount = 0;
    c.markedCount = 0;
    c.regionCount = 0;
}

bool MemoryCheckpoint::active() {
    return gControl && gControl->armed;
}

std::size_t MemoryCheckpoint::pagesKept() {
    return gControl ? gControl->keptCount : 0;
}

void MemoryCheckpoint::leaveOutOfRestoreForTesting(const void* address) {
    if (!setUp()) return;
    Control& c = *gControl;
    if (!address) {
        c.skipCount = 0;
    } else if (c.skipCount < kMaxSkipPages) {
        c.skipPages[c.skipCount++] = reinterpret_cast<uintptr_t>(address) & ~(uintptr_t(c.pageSize) - 1);
    }
}

} // namespace engine

#else // no checkpoints in this build

namespace engine {

bool MemoryCheckpoint::available() {
    return false;
}
void MemoryCheckpoint::prepare() {
    gPrepared = true;
}
void MemoryCheckpoint::reserveHeap(std::size_t) {}
bool MemoryCheckpoint::mark() {
    return false;
}
bool MemoryCheckpoint::restore() {
    return false;
}
void MemoryCheckpoint::release() {}
void MemoryCheckpoint::setPictureBudget(std::size_t) {}
bool MemoryCheckpoint::keep(uint64_t, double) {
    return false;
}
bool MemoryCheckpoint::restoreKept(uint64_t) {
    return false;
}
bool MemoryCheckpoint::keeps(uint64_t) {
    return false;
}
void MemoryCheckpoint::forget(uint64_t) {}
std::size_t MemoryCheckpoint::pictureBytes() {
    return 0;
}
std::size_t MemoryCheckpoint::pictureCount() {
    return 0;
}
bool MemoryCheckpoint::active() {
    return false;
}
std::size_t MemoryCheckpoint::pagesKept() {
    return 0;
}
void MemoryCheckpoint::leaveOutOfRestoreForTesting(const void*) {}

} // namespace engine

#endif
