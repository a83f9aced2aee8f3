# How the system's code is built for each machine.
#
#   brim_system_library(NAME SOURCES... [LIBS ...])   a subsystem of the programs (hostlink, display, ...)
#   brim_program(NAME COM_NAME SOURCES... LIBS ...)   one of the two programs
#
# On the simulated machine a subsystem is a static library and a program is the runner executable
# build/brim-NAME (the simulated PC with the program in it), which `brim run NAME` starts (in the web
# build, the library that web/ links into the page's module). On DOS a
# program is build/dos/COM_NAME.COM.

set(BRIM_OWN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

option(BRIM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(BRIM_SANITIZE AND BRIM_MACHINE STREQUAL "sim")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# A subsystem is a static library on both machines, built against that machine's seam.
function(brim_system_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${BRIM_OWN_WARNINGS})
    target_link_libraries(${name} PUBLIC brim_platform ${ARG_LIBS})
endfunction()

if(BRIM_MACHINE STREQUAL "dos")
    include(${CMAKE_SOURCE_DIR}/platform/dos/dos_build.cmake)
else()
    function(brim_program name com_name)
        cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
        add_library(${name}_program STATIC ${ARG_SOURCES})
        target_compile_options(${name}_program PRIVATE ${BRIM_OWN_WARNINGS})
        target_link_libraries(${name}_program PUBLIC brim_platform ${ARG_LIBS})
        if(EMSCRIPTEN)
            return()  # web/ links the program into the page's module
        endif()
        add_executable(brim-${name} ${CMAKE_SOURCE_DIR}/tools/program_runner_main.cpp)
        target_compile_options(brim-${name} PRIVATE ${BRIM_OWN_WARNINGS})
        target_compile_definitions(brim-${name} PRIVATE BRIM_PROGRAM_NAME="${name}")
        target_link_libraries(brim-${name} PRIVATE ${name}_program brim_runner)
        set_target_properties(brim-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    endfunction()
endif()
