# Installation of the manual pages, the station template, the licence and the changelog, and
# the Debian package. The two Linux programs install themselves (quelmar/ and osprind/), the
# DOS programs cmake/DosShipping.cmake.

# Manual pages are installed compressed, as Debian wants them; -n leaves the name and time out
# of the gzip header, so the same page always gives the same bytes.
set(QUELMAR_MAN_PAGES quelmar.1 osprind.1)
set(compressed_pages)
foreach(page ${QUELMAR_MAN_PAGES})
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${source} > ${compressed}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The changelog names the version it describes first; a release whose version is not there
# would ship a changelog that is out of date.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT changelog_head MATCHES "^quelmar \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}: ${changelog_head}")
endif()
set(compressed_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${compressed_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9n -c ${changelog} > ${compressed_changelog}
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${compressed_changelog})

# The copyright file in Debian's machine-readable format carries the text of LICENSE: its
# copyright line and, indented, the permission text, with "." for each empty line. Debian's
# name for this MIT licence is Expat.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" license_copyright "${license_text}")
set(license_holder ${CMAKE_MATCH_1})
string(FIND "${license_text}" "Permission is hereby granted" permission_start)
if(NOT license_holder OR permission_start LESS 0)
  message(FATAL_ERROR "LICENSE holds no copyright line or no MIT permission text")
endif()
string(SUBSTRING "${license_text}" ${permission_start} -1 permission)
string(STRIP "${permission}" permission)
string(REPLACE "\n\n" "\n.\n" permission "${permission}")
string(REPLACE "\n" "\n " permission "${permission}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: quelmar
Upstream-Contact: QUELMAR team <quelmar-team@example.org>

Files: *
Copyright: ${license_holder}
License: Expat
Comment: The MIT licence; the same text is in the file LICENSE of the source.

License: Expat
 ${permission}
" @ONLY)
install(FILES ${compressed_changelog} ${CMAKE_BINARY_DIR}/doc/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A ready station folder that the operator copies to a folder of their own; the programs
# work in the current directory and never write below the installation prefix.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/station/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/quelmar/station
  PATTERN ".git*" EXCLUDE)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quelmar")
set(CPACK_PACKAGE_VENDOR "QUELMAR team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "unattended YAPP uploads for a TstHost packet-radio station")
# Debian shows the description on 80-column screens: no line longer than 79 characters here.
set(CPACK_PACKAGE_DESCRIPTION
  "QUELMAR is a full-screen text-mode form (in Italian) that writes a named\n\
macro into TstHost's macro file TSTHOST.MAC and, for a timed transfer, its\n\
entry into the cron file TSTHOST.CRN. OSPRIND, run by TstHost at the end of\n\
such a macro, removes the macro's block or cron entries again so that a\n\
one-time transfer is not repeated.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "QUELMAR team <quelmar-team@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION "hamradio")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The terminal layer is built against ncursesw; with --as-needed the binary itself keeps only
# ncurses' terminfo library (libtinfo6), so libncursesw6 is named here. dpkg-shlibdeps adds
# what the binaries really link, with the versions they need; without it the list is given.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libncursesw6 (>= 6)")
find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_EXECUTABLE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", libtinfo6 (>= 6), libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1 (>= 3.0)")
endif()

if(QUELMAR_SANITIZE)
  message(STATUS "QUELMAR_SANITIZE is on: a package made from this build needs the sanitizer runtimes")
endif()

include(CPack)
