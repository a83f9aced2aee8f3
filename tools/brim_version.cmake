# Writes brim_version.h with the project's version and, in a git clone, `git describe` of the
# tree; run at every build, and the header is rewritten only when the text changes.
#   cmake -DVERSION=... -DSOURCE=... -DOUTPUT=... -P brim_version.cmake
set(text "${VERSION}")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE}/.git")
    execute_process(COMMAND ${GIT} -C "${SOURCE}" describe --always --dirty --tags
                    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND described)
        set(text "${VERSION} (${described})")
    endif()
endif()
set(content "#pragma once\n#define BRIM_VERSION \"${text}\"\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
    file(WRITE "${OUTPUT}" "${content}")
endif()
