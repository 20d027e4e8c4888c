# 16-bit DOS .COM programs, made with Debian's g++ in real mode (g++ -m16; g++-multilib gives it
# the 32-bit C++ headers): tiny model, one 64 KiB segment, the start-up, memory functions and
# linker script of this folder. DOS_COM_USABLE is false, with a message, when that compiler
# cannot compile the freestanding headers.
find_program(DOS_COM_GXX NAMES g++)
set(DOS_COM_FLAGS
    -std=c++20 -m16 -march=i386 -ffreestanding -nostdlib -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector -fno-threadsafe-statics
    -ffunction-sections -fdata-sections -O2 -Wall -Wextra -Wpedantic)
set(DOS_COM_DIR ${CMAKE_CURRENT_SOURCE_DIR} CACHE INTERNAL "")
# Fails the link of an image that has an instruction a 386 lacks.
set(DOS_CHECK_386 ${PROJECT_SOURCE_DIR}/dosrt/tools/check_386.sh CACHE INTERNAL "")
find_program(DOS_COM_OBJCOPY NAMES objcopy)

include(${PROJECT_SOURCE_DIR}/cmake/DosProbe.cmake)
set(DOS_COM_USABLE FALSE)
if(DOS_COM_GXX AND DOS_COM_OBJCOPY)
  dos_compiler_compiles(DOS_COM_USABLE dos_com ${DOS_COM_GXX}
      "#include <array>\n#include <cstdint>\n#include <string_view>\nint probe(std::string_view s) { return static_cast<int>(s.find('x')); }\n"
      ${DOS_COM_FLAGS})
endif()
set(DOS_COM_USABLE ${DOS_COM_USABLE} CACHE INTERNAL "")
set(DOS_COM_FLAGS ${DOS_COM_FLAGS} CACHE INTERNAL "")

# add_dos_com(TARGET OUTPUT file SOURCES ... [INCLUDES dir...] [DEPENDS file...]
#             [IMAGE_LIMIT bytes])
# Builds OUTPUT from SOURCES (.cpp and .S, relative to the calling folder or absolute) with
# this folder on the include path, linked with the shared start-up and memory functions. The
# custom target TARGET has OUTPUT as its OUTPUT_FILE. IMAGE_LIMIT (default 48 KiB) bounds the
# bytes of the image that DOS loads.
function(add_dos_com target)
  cmake_parse_arguments(PARSE_ARGV 1 com "" "OUTPUT;IMAGE_LIMIT" "SOURCES;INCLUDES;DEPENDS")
  if(NOT com_IMAGE_LIMIT)
    set(com_IMAGE_LIMIT 49152)
  endif()
  set(includes)
  foreach(dir ${com_INCLUDES} ${DOS_COM_DIR})
    list(APPEND includes -I${dir})
  endforeach()
  get_filename_component(name ${com_OUTPUT} NAME)
  set(objects)
  foreach(source ${com_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(file ${source} NAME)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_${file}.o)
    add_custom_command(
        OUTPUT ${object}
        COMMAND ${DOS_COM_GXX} ${DOS_COM_FLAGS} ${includes} -c ${source} -o ${object}
        DEPENDS ${source} ${com_DEPENDS} ${DOS_COM_HEADERS}
        COMMENT "${name}: compiling ${file} for 16-bit DOS"
        VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  # Linked as ELF first, so that the 386 check disassembles only code, then made flat.
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${target}.elf)
  add_custom_command(
      OUTPUT ${com_OUTPUT}
      COMMAND ${DOS_COM_GXX} -m16 -nostdlib -static -no-pie -Wl,--gc-sections
              -Wl,--oformat=elf32-i386 -Wl,--build-id=none -Wl,-z,noexecstack
              -Wl,--no-warn-rwx-segments -Wl,--defsym=__image_limit=${com_IMAGE_LIMIT}
              -Wl,-T,${DOS_COM_DIR}/com.ld ${objects} ${DOS_COM_RUNTIME_OBJECTS} -o ${elf}
      COMMAND bash ${DOS_CHECK_386} --16 ${elf}
      COMMAND ${DOS_COM_OBJCOPY} -O binary ${elf} ${com_OUTPUT}
      DEPENDS ${objects} ${DOS_COM_RUNTIME_OBJECTS} ${DOS_COM_DIR}/com.ld ${DOS_CHECK_386}
      COMMENT "${name}: linking"
      VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${com_OUTPUT})
  add_dependencies(${target} dos_com_runtime)
  set_target_properties(${target} PROPERTIES OUTPUT_FILE ${com_OUTPUT})
endfunction()
