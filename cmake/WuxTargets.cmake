# Helpers shared by every target of the project.

# Warnings are errors for our own code; third-party headers come in as SYSTEM.
# At -O3 GCC 12 reports false overlaps and overflows inside the standard
# library's inlined string and vector code (GCC bugs 105329, 106199), so those
# warnings stay warnings there.
function(wux_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wnon-virtual-dtor
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=array-bounds>)
endfunction()

# wux_library(NAME SOURCES... DEPENDS libs...)
# One static library per layer; its headers are included as "layer/file.h".
function(wux_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  wux_warnings(${name})
endfunction()

# wux_test_library(NAME SOURCES... DEPENDS libs...)
# Test code that several test programs link: tests/support and a folder's
# fixtures. Its headers are included as "folder/file.h" from tests/.
function(wux_test_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  wux_library(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# wux_test(NAME SOURCES... DEPENDS libs...)
# One GoogleTest binary per layer, registered with CTest test by test.
function(wux_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  wux_warnings(${name})
  # A test that spins on its input fails after TIMEOUT seconds instead of
  # holding up the run.
  set(source_dir ${PROJECT_SOURCE_DIR})
  set(binary_dir ${PROJECT_BINARY_DIR})
  set(discovery POST_BUILD)
  if(WIN32)
    # Under Wine the programs see the build machine's folders on drive Z:.
    wux_wine_path(source_dir ${source_dir})
    wux_wine_path(binary_dir ${binary_dir})
    # The build runs no Windows program; CTest lists the tests under Wine.
    set(discovery PRE_TEST)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/unbuffered_output.cpp)
  endif()
  if(WUX_WHOLE_SUITES)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 3600 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED real_home
                         ENVIRONMENT "WUX_SOURCE_DIR=${source_dir};WUX_BINARY_DIR=${binary_dir}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${discovery}
    PROPERTIES TIMEOUT 300
               FIXTURES_REQUIRED real_home
               ENVIRONMENT "WUX_SOURCE_DIR=${source_dir}"
               ENVIRONMENT_MODIFICATION "WUX_BINARY_DIR=set:${binary_dir}")
endfunction()
