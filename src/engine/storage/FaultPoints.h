#pragma once
// The system calls of a file replacement that can fail on a player's machine (a full disk, a
// folder made read-only, a failing drive). Tests install a hook that makes one of them fail
// with a chosen error; in the game the hook is empty and each step costs one test of a
// function pointer.
#include <functional>

namespace engine::faultpoints {

enum class Step {
    CreateTemporary, // making the temporary beside the file (a read-only folder fails here)
    ShortWrite,      // a write that stores only part of what it was given, then fails
    Write,           // a write that stores nothing (no space left)
    Sync,            // flushing the temporary to the disk
    Close,           // closing it, where a network or full disk reports a late error
    Rename,          // putting the temporary in the file's place
};

// Returns the errno value the step fails with, or 0 to let it run.
using Hook = std::function<int(Step step)>;

// Replaces the hook (an empty one removes it).
void setHookForTests(Hook hook);
int inject(Step step);

} // namespace engine::faultpoints
