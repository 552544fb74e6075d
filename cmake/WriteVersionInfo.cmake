# cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P WriteVersionInfo.cmake
#
# Writes the header with the version the programs print: VERSION, and the
# commit when SOURCE_DIR is a git checkout. Run on every build, so that a new
# commit shows without configuring again; the file is rewritten only when its
# text changes, so an unchanged checkout rebuilds nothing.
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(commit "")
  endif()
endif()
set(text "// Written by the build from the project's version and the checkout's commit.\n"
         "#pragma once\n"
         "#define WUX_VERSION \"${VERSION}\"\n"
         "#define WUX_COMMIT \"${commit}\"\n")
string(JOIN "" text ${text})
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
