#pragma once
// Where the desktop game finds its res/ tree. An installed program keeps it in share/korvo
// beside its bin/ folder, wherever the tree was installed (a prefix, a DESTDIR, an unpacked
// package); a program run from its build folder uses the tree the build generated.
#include <string>

namespace platform {

// `given` (--res-dir) when not empty; else <programDir>/../share/korvo when that holds res/;
// else `builtIn`, the build's own tree. `programDir` is the folder of the running program.
std::string chooseResourceRoot(const std::string& given, const std::string& programDir,
                               const std::string& builtIn);

// The folder of the running program, or "" when the system does not say.
std::string programFolder();

} // namespace platform
