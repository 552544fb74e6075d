# cmake -DOUTPUT=FILE -P WriteCommandOutput.cmake PROGRAM [ARGS...]
#
# Runs PROGRAM with ARGS and writes what it prints to FILE; a failure leaves
# no file behind and fails the build step.
set(command "")
set(take OFF)
foreach(i RANGE ${CMAKE_ARGC})
  if(take AND DEFINED CMAKE_ARGV${i})
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} MATCHES "WriteCommandOutput.cmake$")
    set(take ON)
  endif()
endforeach()
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND ${command} OUTPUT_FILE "${OUTPUT}.part" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "${command}: ${status}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
