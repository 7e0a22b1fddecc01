# Run at build time with `cmake -P`: writes OUT, the C++ source behind game/BuildInfo.h, with
# VERSION and the commit the tree was built from. COMMIT, when given, is used as it is (a
# tree without git history, such as a packaged source); else git is asked, and a tree with
# uncommitted changes gets "-dirty". The file is rewritten only when its text changes, so an
# unchanged commit rebuilds nothing.
cmake_policy(VERSION 3.25)
if(NOT COMMIT)
  execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT COMMIT)
    set(COMMIT "unknown")
  else()
    execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND COMMIT "-dirty")
    endif()
  endif()
endif()
# Only characters that need no escaping in a C++ string reach the source.
string(REGEX REPLACE "[^A-Za-z0-9._+~-]" "" COMMIT "${COMMIT}")
string(REGEX REPLACE "[^A-Za-z0-9._+~-]" "" VERSION "${VERSION}")
set(text "// Written by cmake/BuildInfo.cmake at build time.
#include \"game/BuildInfo.h\"

namespace buildinfo {

const char* version() {
    return \"${VERSION}\";
}

const char* commit() {
    return \"${COMMIT}\";
}

} // namespace buildinfo
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
