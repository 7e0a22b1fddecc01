#pragma once
// A checkpoint of everything this process can write, kept inside the process: the heap, the
// writable data of the program and of every library, thread-local storage. `mark` makes the
// memory as it is now the checkpoint; `restore` puts back every byte written since, so all
// that the next frames read (nodes, actions, timers, physics bodies and the physics library's
// own contact caches and indexes, the random source, anything added later) is as it was,
// bit for bit, with no list of what to save that could fall behind the code.
//
// Not saved:
// - the stack: state that must roll back lives on the heap or in globals, never in a local
//   of a function that outlives the checkpoint;
// - shared mappings: what processes tell one another stays told;
// - files, descriptors and other kernel state;
// - memory mapped after the first mark (see `prepare`: the allocator then maps none).
// And while it is kept, a system call that writes into a page not yet written since the first
// mark fails (the kernel does not fault for it): play steps read no files; a file read when a
// try reaches the finish screen may fail, which nothing of play reads.
//
// How: at the first mark every private writable mapping becomes read-only. The first write to
// a page copies it aside and makes it writable again; a page once written stays writable and
// is copied at every later mark and back at every restore. So a mark and a restore cost a copy
// of the pages play writes, not of the whole memory, and no fault once those are known.
//
// Besides the one checkpoint, pictures: as many states as a budget of memory holds, each kept
// under a tag of the caller's and restored by it, those worth least making way for new ones.
// A picture holds only the written pages that differ from the first mark's, so it costs little
// more than what play changed since. Starting anew (the checkpoint released, the heap grown
// past its end, or so many pages written that they are made read-only again) loses them all;
// the caller then finds them gone and gets there another way.
//
// Linux, one thread, no address sanitizer (its shadow memory cannot be kept): elsewhere
// `available` is false and `mark` refuses. A forked child inherits the checkpoint as it is
// and may go on using it.
#include <cstddef>
#include <cstdint>

namespace engine {

class MemoryCheckpoint {
  public:
    // Whether this build and process can keep a checkpoint.
    static bool available();
    // Call once at the start of a program that will keep checkpoints, before it allocates
    // much: from then on the allocator keeps even large blocks in its heap and never hands
    // memory back, which a restore could not take back. (A mark refuses while blocks the
    // allocator mapped on their own are alive.)
    static void prepare();
    // Whether prepare was called (others must then leave the allocator's settings alone).
    static bool isPrepared();
    // Grows the heap now by about `bytes` of free room (after prepare), so that play seldom
    // grows it later, which would start the checkpoint and every picture anew.
    static void reserveHeap(std::size_t bytes);
    // Makes the memory as it is now the checkpoint. False when it cannot (another thread runs,
    // the build cannot, the mappings could not be read); nothing is kept then.
    static bool mark();
    // Puts memory back as it was at the last mark. False when that could not be done exactly
    // (more pages written than can be copied aside): the process must then not use its state.
    // Call only after a successful mark.
    static bool restore();
    // Stops keeping the checkpoint: memory is plainly writable again and nothing is copied,
    // and every picture goes.
    static void release();

    // The memory the pictures may take together (none until this is called); any kept go.
    static void setPictureBudget(std::size_t bytes);
    // Keeps the memory as it is now as the picture `tag` (one kept under it before goes), worth
    // `value`: to make room, the pictures worth least go, as long as they are worth less than
    // it. False when it cannot be kept (no room, or no checkpoint could be kept); the last
    // mark stays what `restore` goes back to either way.
    static bool keep(std::uint64_t tag, double value);
    // Puts memory back as it was when `tag` was kept. False when no such picture is kept (it
    // made way, or everything started anew); nothing changed then.
    static bool restoreKept(std::uint64_t tag);
    static bool keeps(std::uint64_t tag);
    static void forget(std::uint64_t tag);
    static std::size_t pictureBytes(); // memory the kept pictures take
    static std::size_t pictureCount();
    static bool active();
    // Pages copied at every mark and restore: those written since the first mark.
    static std::size_t pagesKept();

    // For tests that must see a broken restore fail: the page holding `address` is left as it
    // is by every restore, with those named before (null: none any more).
    static void leaveOutOfRestoreForTesting(const void* address);
};

} // namespace engine
