#pragma once
// A fork costs the kernel work for every private mapping of the process, and in a deep tree of
// forks that work grows with the number of ancestors. Most of the mappings are the data of
// shared libraries a headless search never calls (sound, windows, desktop buses), so the
// search leaves them out of its children.
#include <string>

namespace korvotool {

// Whether a search process can do without the library at `path` (a mapped file name).
bool unusedInSearch(const std::string& path);

// Marks the writable data of every such library so that no child of this process inherits it. Call it
// in a process whose children only play the level (never in one that still plays sound or
// shows a window); returns how many mappings were left out.
int leaveUnusedLibrariesOutOfForks();

} // namespace korvotool
