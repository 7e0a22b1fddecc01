#pragma once
// The play state of the running level, kept inside this process: taken between two frames
// before trying something (a tap, a stretch of frames), restored afterwards, the level then
// goes on exactly as if the try had never been played. The snapshot is of the memory play
// writes (engine/base/MemoryCheckpoint.h), so it holds the hero, every element with its own
// fields, nodes, running actions and timers, physics bodies with the physics library's contact
// caches and indexes, water, rockets and the random source; a new element kind or field needs
// nothing here. What lives on the stack of the caller is not part of it.
//
// One snapshot at a time: taking one replaces the last. A forked child inherits it.
class PlaySnapshot {
  public:
    // Whether this build and process can keep one (not in the address-sanitizer build).
    static bool available();
    // Takes the snapshot now. Only between frames; false when none could be taken.
    static bool take();
    // Back to the state at the last take. False when that could not be done exactly: the
    // level must then not be played on in this process.
    static bool restore();
    // Forgets the snapshot; memory stops being watched.
    static void drop();
};
