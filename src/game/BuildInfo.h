#pragma once
// What this build is: the version, set once in the top CMakeLists.txt, and the commit it was
// built from ("unknown" outside a git checkout, "-dirty" with uncommitted changes).
namespace buildinfo {

const char* version(); // "0.1.0"
const char* commit();  // "3f22012ab4c1", "3f22012ab4c1-dirty" or "unknown"

} // namespace buildinfo
