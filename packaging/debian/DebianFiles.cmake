# Run by CPack after it has installed the package's files into its staging
# folder and before it builds the .deb: what a Debian package has besides
# the install layout. The copyright file (made from LICENSE) takes the place
# of LICENSE; the changelog and the manual pages go in compressed with
# gzip -9n, as Debian policy wants them.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
if(NOT IS_DIRECTORY "${doc}")
  message(FATAL_ERROR "no ${doc} in the staged package")
endif()

# The changelog's newest entry names the version being packed.
file(STRINGS "${CPACK_WUX_SOURCE_DIR}/packaging/debian/changelog" first LIMIT_COUNT 1)
if(NOT first MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with \"${first}\", not with version "
                      "${CPACK_PACKAGE_VERSION}: add an entry for it")
endif()

function(gzip_file path)
  execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${path} failed")
  endif()
endfunction()

configure_file("${CPACK_WUX_SOURCE_DIR}/packaging/debian/changelog" "${doc}/changelog" COPYONLY)
gzip_file("${doc}/changelog")

# copyright in Debian's machine-readable form, made from LICENSE: its
# holder, and its text with each line indented and blank lines as " .".
file(READ "${CPACK_WUX_SOURCE_DIR}/LICENSE" licence)
if(NOT licence MATCHES "^MIT License\n+Copyright \\(c\\) ([^\n]+)\n+(.+)$")
  message(FATAL_ERROR "LICENSE is no longer the MIT licence this script knows: packaging/debian needs a look")
endif()
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n+$" "" body "${CMAKE_MATCH_2}")
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " body "${body}")
# The licence is in copyright now; Debian wants it only there.
file(REMOVE "${doc}/LICENSE")
file(WRITE "${doc}/copyright"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${CPACK_PACKAGE_NAME}\n\n"
     "Files: *\n"
     "Copyright: ${holder}\n"
     "License: Expat\n"
     " ${body}\n")

file(GLOB pages "${root}/share/man/man1/*.1")
foreach(page IN LISTS pages)
  gzip_file("${page}")
endforeach()
