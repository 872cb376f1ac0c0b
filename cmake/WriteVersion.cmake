# Writes OUTPUT, a header with the program's version: the project version, and what git says
# of the source tree when it is a checkout. Rewritten only when the text changes, so that a
# build after no commit recompiles nothing.
set(version "${PROJECT_VERSION}")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT} -C "${SOURCE_DIR}" describe --always --dirty
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND described)
    set(version "${version} (git ${described})")
  endif()
endif()
set(text "// Made by cmake/WriteVersion.cmake at build time.\n#pragma once\n\nnamespace cli {\ninline constexpr const char* kVersion = \"${version}\";\n}  // namespace cli\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
