# Third-party pieces of the Windows cross build. Debian packages CLI11,
# nlohmann-json and GoogleTest for the build machine only; their headers are
# architecture-free, so copies of them in a small sysroot under the build
# folder serve the cross compiler (the host's /usr/include itself must never
# be on its include path). GoogleTest is compiled from Debian's sources.

set(WUX_WIN_SYSROOT ${CMAKE_BINARY_DIR}/sysroot)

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

# Test programs run under Wine, in a prefix of the build's own. Without
# Wine the suites are still built, and CTest reports them as not run.
find_program(WUX_WINE wine)
if(WUX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()

# The Windows path of a folder of the build machine (Wine's drive Z: is /).
function(wux_wine_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()
