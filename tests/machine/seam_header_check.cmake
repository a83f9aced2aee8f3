# What a program file of the simulator's build sees through the seam: platform.h and the simulated
# backend's header, and of the system's headers only C's. A standard container or the machine's
# own headers here would reach every program file.
#
#   cmake -DCXX=... -DSOURCE_DIR=... -P seam_header_check.cmake
cmake_policy(VERSION 3.25)
foreach(var CXX SOURCE_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "seam_header_check.cmake: ${var} is not set")
    endif()
endforeach()

execute_process(COMMAND ${CXX} -std=c++20 -x c++ -fsyntax-only -H -I${SOURCE_DIR} ${SOURCE_DIR}/platform/platform.h
                RESULT_VARIABLE status ERROR_VARIABLE shown OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "platform.h does not compile on its own:\n${shown}")
endif()

set(allowed ${SOURCE_DIR}/platform/sim/seam.h)
set(refused "")
string(REPLACE "\n" ";" lines "${shown}")
foreach(line ${lines})
    if(line MATCHES "^\\.+ (.+)$")
        get_filename_component(header "${CMAKE_MATCH_1}" ABSOLUTE BASE_DIR ${SOURCE_DIR})
        if(header MATCHES "/c\\+\\+/" OR (header MATCHES "^${SOURCE_DIR}/" AND NOT header IN_LIST allowed))
            list(APPEND refused ${header})
        endif()
    endif()
endforeach()
if(refused)
    list(JOIN refused "\n  " refused)
    message(FATAL_ERROR "platform.h brings into every program file:\n  ${refused}")
endif()
