# Resources of the Windows programs: the setup icon (drawn at build time),
# a version block and a manifest (src/app/resources/<program>.manifest).

enable_language(RC)

set(WUX_SETUP_ICON ${CMAKE_BINARY_DIR}/resources/setup.ico)
add_custom_command(
  OUTPUT ${WUX_SETUP_ICON}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WUX_SETUP_ICON} -P ${PROJECT_SOURCE_DIR}/cmake/SetupIcon.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/SetupIcon.cmake
  COMMENT "Drawing the setup icon"
  VERBATIM)
add_custom_target(wux_setup_icon DEPENDS ${WUX_SETUP_ICON})

# wux_windows_resources(TARGET FILE_NAME DESCRIPTION [MANIFEST])
function(wux_windows_resources target fileName description)
  cmake_parse_arguments(ARG "MANIFEST" "" "" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/resources)
  set(WUX_RC_FILE_NAME ${fileName})
  set(WUX_RC_DESCRIPTION ${description})
  set(WUX_RC_ICON ${WUX_SETUP_ICON})
  set(WUX_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(WUX_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(WUX_RC_MANIFEST_LINE "")
  if(ARG_MANIFEST)
    configure_file(${PROJECT_SOURCE_DIR}/src/app/resources/${fileName}.manifest ${dir}/${fileName}.manifest @ONLY)
    # Resource 1 of type 24 (RT_MANIFEST): the manifest a process starts with.
    set(WUX_RC_MANIFEST_LINE "1 24 \"${dir}/${fileName}.manifest\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/src/app/resources/program.rc.in ${dir}/${fileName}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${fileName}.rc)
  set_source_files_properties(${dir}/${fileName}.rc PROPERTIES OBJECT_DEPENDS "${WUX_SETUP_ICON}")
  add_dependencies(${target} wux_setup_icon)
endfunction()
