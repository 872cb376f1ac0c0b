# Fails when the host or a front end reaches into the effect's own folders: a header under
# SOURCE_DIR/plugin/ among those an object of host/ or a front end's folder was compiled from, or a library built
# from plugin/ (PLUGIN_LIBS, file names) on the link line of an output in LINKED.
# It reads what ninja recorded of the last build, so includes are seen as the compiler resolved
# them, whatever include path or relative spelling brought them in.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR SOURCE_DIR NINJA PLUGIN_LIBS LINKED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLayering.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${BUILD_DIR}/build.ninja")
  message(FATAL_ERROR "${BUILD_DIR} is no Ninja build: the check reads ninja's records of the "
                      "includes and link lines (configure with 'cmake --preset default')")
endif()

set(violations "")

execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t deps OUTPUT_VARIABLE deps
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "'ninja -t deps' failed in ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${deps}")
set(object "")
set(checked 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*): #deps")
    set(object "${CMAKE_MATCH_1}")
    # Objects sit in the build tree's mirror of their source folder.
    if(object MATCHES "^(host|frontend|cli|frei0r|studio)/")
      math(EXPR checked "${checked} + 1")
    else()
      set(object "")
    endif()
  elseif(object AND line MATCHES "^ +(.+)$")
    get_filename_component(header "${CMAKE_MATCH_1}" ABSOLUTE BASE_DIR "${BUILD_DIR}")
    string(FIND "${header}" "${SOURCE_DIR}/plugin/" at)
    if(at EQUAL 0)
      list(APPEND violations "${object} includes ${header}")
    endif()
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "ninja has no include records for objects of host/ or the front ends in "
                      "${BUILD_DIR}: build first")
endif()

string(REPLACE "," ";" plugin_libs "${PLUGIN_LIBS}")
string(REPLACE "," ";" linked "${LINKED}")
foreach(output IN LISTS linked)
  file(RELATIVE_PATH target "${BUILD_DIR}" "${output}")
  execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands ${target}
                  OUTPUT_VARIABLE commands RESULT_VARIABLE status)
  string(REGEX MATCHALL "[^\n]+" steps "${commands}")
  list(LENGTH steps count)
  if(NOT status EQUAL 0 OR count EQUAL 0)
    message(FATAL_ERROR "ninja knows no commands for ${target}")
  endif()
  # The last command is the one that links the output itself.
  list(GET steps -1 link)
  separate_arguments(words UNIX_COMMAND "${link}")
  foreach(word IN LISTS words)
    get_filename_component(name "${word}" NAME)
    if(name IN_LIST plugin_libs)
      list(APPEND violations "${target} links ${word}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "the host and the front ends must reach the effect only through hostapi/ "
                      "and the plug-in's entry point:\n  ${text}")
endif()
message(STATUS "${checked} objects of host/ and the front ends include nothing from plugin/; "
               "${LINKED} link no library of plugin/")
