# The DOS programs as they are shipped: the build's list of them for ./run, their installation
# beside the station template, and QUELMAR.ZIP, the distribution for a DOS operator. A program
# the build cannot make (no DOS toolchain) is left out with a message.

set(QUELMAR_DOS_DIR ${PROJECT_SOURCE_DIR}/packaging/dos)
set(QUELMAR_DOS_ZIP_TOOL ${QUELMAR_DOS_DIR}/make_zip.sh)
set(QUELMAR_LEGGIMI_SOURCE ${QUELMAR_DOS_DIR}/LEGGIMI.TXT)

# LEGGIMI.TXT as DOS reads it: code page 437, CR LF.
set(QUELMAR_LEGGIMI ${CMAKE_BINARY_DIR}/dos/LEGGIMI.TXT)
add_custom_command(OUTPUT ${QUELMAR_LEGGIMI}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos
  COMMAND bash ${QUELMAR_DOS_DIR}/dos_text.sh ${QUELMAR_LEGGIMI_SOURCE} ${QUELMAR_LEGGIMI}
  DEPENDS ${QUELMAR_LEGGIMI_SOURCE} ${QUELMAR_DOS_DIR}/dos_text.sh
  COMMENT "DOS: LEGGIMI.TXT in code page 437"
  VERBATIM)
add_custom_target(dos_leggimi ALL DEPENDS ${QUELMAR_LEGGIMI})

# quelmar_dos_zip(<target> OUTPUT <zip> FILES <file>... DEPENDS <target>...) packs the files,
# each under its own 8.3 name, into one ZIP whenever one of them changes.
function(quelmar_dos_zip target)
  cmake_parse_arguments(arg "" "OUTPUT" "FILES;DEPENDS" ${ARGN})
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND bash ${QUELMAR_DOS_ZIP_TOOL} ${arg_OUTPUT} ${arg_FILES}
    DEPENDS ${arg_FILES} ${QUELMAR_DOS_ZIP_TOOL} ${arg_DEPENDS}
    COMMENT "DOS: packing ${arg_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
endfunction()

# The DOS programs this build makes, one "NAME<tab>path" line each, for ./run.
set(dos_programs "")
foreach(program osprind_com quelmar_exe)
  if(TARGET ${program})
    get_target_property(file ${program} OUTPUT_FILE)
    get_filename_component(name ${file} NAME)
    string(APPEND dos_programs "${name}\t${file}\n")
    install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/quelmar/dos)
  else()
    message(STATUS "${program} is not built: it is left out of station-work/ and the install")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/dos-programs.txt CONTENT "${dos_programs}" @ONLY)

# The files of QUELMAR.ZIP; the tests pack the same list with a stand-in for QUELMAR.EXE.
set(QUELMAR_CFG_TEMPLATE ${PROJECT_SOURCE_DIR}/station/QUELMAR.CFG)
if(TARGET quelmar_exe AND TARGET osprind_com)
  get_target_property(quelmar_exe_file quelmar_exe OUTPUT_FILE)
  get_target_property(osprind_com_file osprind_com OUTPUT_FILE)
  set(QUELMAR_ZIP ${CMAKE_BINARY_DIR}/QUELMAR.ZIP)
  set(QUELMAR_ZIP_FILES ${quelmar_exe_file} ${osprind_com_file} ${QUELMAR_CFG_TEMPLATE}
                        ${QUELMAR_LEGGIMI})
  quelmar_dos_zip(quelmar_zip OUTPUT ${QUELMAR_ZIP} FILES ${QUELMAR_ZIP_FILES}
                  DEPENDS quelmar_exe osprind_com dos_leggimi)
else()
  message(STATUS "QUELMAR.ZIP skipped: this build makes no QUELMAR.EXE or no OSPRIND.COM")
endif()
