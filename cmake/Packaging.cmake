# Installation of the manual pages and the station template, and the Debian package.
# The two programs install themselves (quelmar/ and osprind/).

install(FILES
  ${PROJECT_SOURCE_DIR}/man/quelmar.1
  ${PROJECT_SOURCE_DIR}/man/osprind.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_PACKAGE_DESCRIPTION
  "QUELMAR is a full-screen text-mode form (in Italian) that writes a named macro into\n\
TstHost's macro file TSTHOST.MAC and, for a timed transfer, its entry into the cron file\n\
TSTHOST.CRN. OSPRIND, run by TstHost at the end of such a macro, removes the macro's\n\
block or cron entries again so that a one-time transfer is not repeated.")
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
