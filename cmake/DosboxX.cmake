# DOSBox-X for the DOS tests: the WebAssembly build in the npm package `emulators`, run
# headless under Node by tests/dos/dosbox_x/dosbox_x.js. Under its EMM386 with VCPI it runs DOS
# in virtual 8086 mode, which DOSBox cannot. npm installs the package into the build tree at
# configure time; where node or npm is missing or the registry cannot be reached, the tests
# that want it skip and say why. dosbox_x_harness(<target>) gives a test program what
# tests/dos/dosbox_x/dosbox_x.h reads.
include_guard(GLOBAL)

set(DOSBOX_X_PACKAGE emulators@8.4.2)
set(DOSBOX_X_PREFIX ${CMAKE_BINARY_DIR}/dosbox-x)
set(DOSBOX_X_MODULES ${DOSBOX_X_PREFIX}/node_modules)
set(DOSBOX_X_RUNNER ${PROJECT_SOURCE_DIR}/tests/dos/dosbox_x/dosbox_x.js)
find_program(DOSBOX_X_NODE NAMES node nodejs)
find_program(DOSBOX_X_NPM NAMES npm)

set(DOSBOX_X_MISSING "")
if(NOT DOSBOX_X_NODE OR NOT DOSBOX_X_NPM)
  set(DOSBOX_X_MISSING "no node or no npm (scripts/deps.sh installs nodejs)")
else()
  set(installed_version "")
  if(EXISTS ${DOSBOX_X_MODULES}/emulators/package.json)
    file(READ ${DOSBOX_X_MODULES}/emulators/package.json manifest)
    string(JSON installed_version ERROR_VARIABLE no_version GET "${manifest}" version)
  endif()
  if(NOT "emulators@${installed_version}" STREQUAL DOSBOX_X_PACKAGE)
    message(STATUS "DOSBox-X: npm install ${DOSBOX_X_PACKAGE} into ${DOSBOX_X_PREFIX}")
    file(MAKE_DIRECTORY ${DOSBOX_X_PREFIX})
    execute_process(
        COMMAND ${DOSBOX_X_NPM} install --prefix ${DOSBOX_X_PREFIX} --no-audit --no-fund
                --no-save --fetch-retries=1 --fetch-timeout=30000 ${DOSBOX_X_PACKAGE}
        RESULT_VARIABLE npm_status OUTPUT_QUIET ERROR_VARIABLE npm_error TIMEOUT 300)
    if(NOT npm_status EQUAL 0 OR NOT EXISTS ${DOSBOX_X_MODULES}/emulators/package.json)
      string(REGEX REPLACE "\n.*" "" npm_error "${npm_error}")
      string(REGEX REPLACE "[\"\\;]" "'" npm_error "${npm_error}")  # it goes into a C string
      set(DOSBOX_X_MISSING "npm could not install ${DOSBOX_X_PACKAGE}: ${npm_status} ${npm_error}")
    endif()
  endif()
endif()
if(DOSBOX_X_MISSING)
  message(STATUS "DOSBox-X tests skipped: ${DOSBOX_X_MISSING}")
endif()
# For dosbox_x_harness in any folder, since this file runs once.
set(DOSBOX_X_SETTINGS DOSBOX_X_NODE="${DOSBOX_X_NODE}" DOSBOX_X_RUNNER="${DOSBOX_X_RUNNER}"
    DOSBOX_X_MODULES="${DOSBOX_X_MODULES}" DOSBOX_X_MISSING="${DOSBOX_X_MISSING}"
    CACHE INTERNAL "")

function(dosbox_x_harness target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/dos)
  target_compile_definitions(${target} PRIVATE ${DOSBOX_X_SETTINGS})
endfunction()
