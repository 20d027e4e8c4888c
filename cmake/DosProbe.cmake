# Whether `compiler` with `flags` compiles `source` (a short C++ text): how the DOS builds find out
# at configure time that g++-multilib is there, so that they can be skipped with a message.
include_guard(GLOBAL)

function(dos_compiler_compiles result name compiler source)
  set(probe ${CMAKE_BINARY_DIR}/${name}_probe.cpp)
  file(WRITE ${probe} "${source}")
  execute_process(COMMAND ${compiler} ${ARGN} -c ${probe} -o ${probe}.o
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
