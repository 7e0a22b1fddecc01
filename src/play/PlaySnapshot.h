#pragma once
// The play state of the running level, kept inside this process: taken between two frames
// before trying something (a tap, a stretch of frames), restored afterwards, the level then
// goes on exactly as if the try had never been played. The snapshot is of the memory play
// writes (engine/base/MemoryCheckpoint.h), so it holds the hero, every element with its own
// fields, nodes, running actions and timers, physics bodies with the physics library's contact
// caches and indexes, water, rockets and the random source; a new element kind or field needs
// nothing here. What lives on the stack of the caller is not part of it.
//
// One snapshot at a time: taking one replaces the last. Besides it, states can be kept under
// tags of the caller's, as many as a budget of memory holds (the least valuable make way). A
// forked child inherits them all.
#include <cstddef>
#include <cstdint>

class PlaySnapshot {
  public:
    // Whether this build and process can keep one (not in the address-sanitizer build).
    static bool available();
    // Takes the snapshot now. Only between frames; false when none could be taken.
    static bool take();
    // Back to the state at the last take. False when that could not be done exactly: the
    // level must then not be played on in this process.
    static bool restore();
    // Forgets the snapshot and every kept state; memory stops being watched.
    static void drop();

    // Memory for the kept states (none until this is called); any kept before go.
    static void setKeepBudget(std::size_t bytes);
    // Keeps the state now under `tag`, worth `value` (see MemoryCheckpoint::keep). Only between
    // frames; the snapshot `restore` goes back to stays as it was.
    static bool keep(std::uint64_t tag, double value);
    // Back to the state kept under `tag`; false when it is not kept (any more), and then
    // nothing changed.
    static bool restoreKept(std::uint64_t tag);
    static void forget(std::uint64_t tag);
};
