# cmake -DVERSION=... -DSOURCE_DIR=... -DI686_DIR=... -DX86_64_DIR=... -DWUX=... -DOUT=...
#       -P WindowsRelease.cmake
#
# The Windows release in OUT, from the two cross builds (each folder holding
# install.exe and wux.exe):
#   wux-setup-VERSION-windows.zip   x86-64/ and i686/ with both programs, the
#                                   README and the licence
#   wux-setup-VERSION-windows-set/  an install set made by `wux pack` that
#                                   installs the 32-bit wux.exe and the
#                                   documentation into C:\Program Files\WUX Setup
# Text files get Windows line ends.
set(name "wux-setup-${VERSION}-windows")
foreach(arch_dir IN ITEMS "${I686_DIR}" "${X86_64_DIR}")
  foreach(program install.exe wux.exe)
    if(NOT EXISTS "${arch_dir}/${program}")
      message(FATAL_ERROR "no ${arch_dir}/${program}: build the Windows programs first (./run windows)")
    endif()
  endforeach()
endforeach()

function(copy_text source target)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${target}" "${text}")
endfunction()

# The zip.
set(stage "${OUT}/${name}")
file(REMOVE_RECURSE "${stage}" "${OUT}/${name}.zip")
foreach(arch i686 x86-64)
  if(arch STREQUAL i686)
    set(from "${I686_DIR}")
  else()
    set(from "${X86_64_DIR}")
  endif()
  file(COPY "${from}/install.exe" "${from}/wux.exe" DESTINATION "${stage}/${arch}")
endforeach()
copy_text("${SOURCE_DIR}/README.md" "${stage}/README.txt")
copy_text("${SOURCE_DIR}/LICENSE" "${stage}/LICENSE.txt")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${name}.zip" --format=zip "${name}" WORKING_DIRECTORY "${OUT}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${OUT}/${name}.zip")
endif()
file(REMOVE_RECURSE "${stage}")

# The install set: the package folder as a packager keeps it, then packed.
set(package "${OUT}/${name}-package/wux-setup")
set(set_dir "${OUT}/${name}-set")
file(REMOVE_RECURSE "${OUT}/${name}-package" "${set_dir}")
file(COPY "${I686_DIR}/wux.exe" DESTINATION "${package}")
copy_text("${SOURCE_DIR}/README.md" "${package}/README.txt")
copy_text("${SOURCE_DIR}/LICENSE" "${package}/LICENSE.txt")
copy_text("${SOURCE_DIR}/packaging/windows/wux-prompt.bat" "${package}/wux-prompt.bat")
set(PROJECT_VERSION "${VERSION}")
configure_file("${SOURCE_DIR}/packaging/windows/install.cfg.in" "${package}/install.cfg.lf" @ONLY)
copy_text("${package}/install.cfg.lf" "${package}/install.cfg")
file(REMOVE "${package}/install.cfg.lf")
execute_process(COMMAND "${WUX}" --quiet pack -o "${set_dir}" --setup "${I686_DIR}/install.exe" "${package}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wux pack of ${package} failed")
endif()
file(REMOVE_RECURSE "${OUT}/${name}-package")
message(STATUS "Windows release: ${OUT}/${name}.zip and ${set_dir}")
