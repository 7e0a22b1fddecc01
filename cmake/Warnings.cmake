# Applied per target with korvo_warnings(target) so that third-party headers stay quiet.
function(korvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Nodes add init(...) overloads beside Node::init() on purpose (create() calls the one it
    # means); clang's -Wall counts that as hiding.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  if(KORVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
