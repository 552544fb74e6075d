# Third-party pieces of the Windows cross build. Debian packages CLI11,
# nlohmann-json and GoogleTest for the build machine only; their headers are
# architecture-free, so copies of them in a small sysroot under the build
# folder serve the cross compiler (the host's /usr/include itself must never
# be on its include path). GoogleTest is compiled from Debian's sources.

set(WUX_WIN_SYSROOT ${CMAKE_BINARY_DIR}/sysroot)

# Windows 7 (6.1) is the oldest Windows the programs run on: the system
# headers offer nothing newer, and the programs' headers name it, so that an
# older Windows refuses to start them instead of missing a function (every
# function they import is checked against it: tests/win32/windows7_imports.txt).
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)
add_link_options(-Wl,--major-os-version,6,--minor-os-version,1,--major-subsystem-version,6,--minor-subsystem-version,1)

# Every function and datum in a section of its own, and the linker keeps only
# what is used: most of the standard library's and CLI11's code goes, and
# install.exe fits on the first disk of a set.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

function(wux_copy_headers package dir)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "${package} headers are missing (/usr/include/${dir}); apt-get install ${package}")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${WUX_WIN_SYSROOT}/include)
endfunction()

wux_copy_headers(libcli11-dev CLI)
wux_copy_headers(nlohmann-json3-dev nlohmann)

add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${WUX_WIN_SYSROOT}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${WUX_WIN_SYSROOT}/include)

if(WUX_BUILD_TESTS)
  set(WUX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
  if(NOT EXISTS ${WUX_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources are missing (${WUX_GTEST_SOURCE}); apt-get install googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${WUX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # (it defines GTest::gtest, GTest::gmock and GTest::gtest_main itself)
endif()

# Test programs run under Wine, in a prefix of the build's own (wine-run.sh);
# the 32-bit ones with the private 32-bit Wine under QEMU, skipped where
# that cannot run. Without Wine the suites are still built, and CTest
# reports them as not run.
find_program(WUX_WINE wine)
if(WUX_WINE AND CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh --i686 ${CMAKE_BINARY_DIR}/wineprefix)
elseif(WUX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()

# The Windows path of a folder of the build machine (Wine's drive Z: is /).
function(wux_wine_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()
