#pragma once
// A fork costs the kernel work for every mapping of the process, and more for every private
// mapping that holds pages of its own (their reverse-mapping chains are copied). Most mappings
// belong to shared libraries a headless search never calls (sound, windows, desktop buses), and
// the read-only data every library relocated at start-up is private only because the loader
// wrote it once. The search process trims both before it forks its children.
#include <string>

namespace korvotool {

// Whether a search process can do without the library at `path` (a mapped file name).
bool unusedInSearch(const std::string& path);

// Marks the code and the writable data of every such library so that no child of this process
// inherits them. Call it in a process whose children only play the level (never in one that
// still plays sound or shows a window); returns how many mappings were left out.
int leaveUnusedLibrariesOutOfForks();

// Puts the relocated read-only data of every library (and of the program) into shared memory
// holding the same bytes, so forks no longer copy its private pages' chains. Returns how many
// mappings moved; a mapping that cannot be moved stays as it was.
int shareRelocatedReadOnlyData();

} // namespace korvotool
