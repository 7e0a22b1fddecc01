# The web page: korvo.html with its .js, .wasm and the preloaded resource tree (.data).
# Included from src/CMakeLists.txt when building with emcmake (scripts/build-web).
set(KORVO_WEB_RES_DIR "" CACHE PATH "Resource root of a desktop build (holds res/) to preload")
if(NOT EXISTS "${KORVO_WEB_RES_DIR}/res")
  message(FATAL_ERROR "KORVO_WEB_RES_DIR must name a folder with the generated res/ tree")
endif()

add_executable(korvo platform/main/WebMain.cpp)
target_link_libraries(korvo PRIVATE korvo_app korvo_platform korvo_game korvo_engine)
korvo_warnings(korvo)
set(shell "${CMAKE_SOURCE_DIR}/src/platform/web/shell.html")
# SDL's browser audio needs two helpers this emscripten leaves out by default; without them
# main() aborts and the page stays black. The page is one thread (no isolation headers
# needed); saves go to IndexedDB (IDBFS). Only the normal-resolution pictures are shipped:
# the canvas is always the desktop's default size.
# (The list is read from a file: a '$' on the command line does not survive the escaping.)
set(library_funcs "${CMAKE_BINARY_DIR}/korvo-library-funcs.json")
file(WRITE "${library_funcs}" [=[["$autoResumeAudioContext", "$dynCall"]]=])
target_link_options(korvo PRIVATE
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMINIFY_HTML=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"addRunDependency\",\"removeRunDependency\"]"
  "SHELL:--shell-file ${shell}"
  "SHELL:--preload-file ${KORVO_WEB_RES_DIR}/res@/korvo/res"
  "SHELL:--exclude-file ${KORVO_WEB_RES_DIR}/res/ipadhd"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tapes@/korvo/tapes")
# A new tape or a regenerated resource tree (the generator touches res/.generated) repacks
# the page's data.
file(GLOB_RECURSE tapes CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tapes/*.tape")
set(link_inputs "${shell}" ${tapes})
if(EXISTS "${KORVO_WEB_RES_DIR}/res/.generated")
  list(APPEND link_inputs "${KORVO_WEB_RES_DIR}/res/.generated")
endif()
set_target_properties(korvo PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
  LINK_DEPENDS "${link_inputs}")
