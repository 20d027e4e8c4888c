# add_keyfeed_com(<target> OUTPUT <file>): KEYFEED.COM, for the tests of this folder and, when
# the tests are not built, for the DOSBox benches.
function(add_keyfeed_com target)
  cmake_parse_arguments(arg "" "OUTPUT" "" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/tests/dos/keyfeed)
  add_dos_com(${target} OUTPUT ${arg_OUTPUT}
              SOURCES ${dir}/keyfeed.cpp ${dir}/int16_entry.S ${dir}/int33_entry.S
              INCLUDES ${dir} DEPENDS ${dir}/script_format.h)
endfunction()
