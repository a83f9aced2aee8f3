# How the system's code is built for each machine.
#
#   brim_system_library(NAME SOURCES... [LIBS ...])   a subsystem of the programs (hostlink, display, ...)
#   brim_program(NAME COM_NAME SOURCES... LIBS ...)   one of the two programs
#
# On the simulated machine a subsystem is a static library and a program is the library NAME_program
# (tests, benchmarks and the web build's modules link it) and one object, NAME_entry.o, that holds it
# with its subsystems and names its main function brim_NAME_main: both programs' objects go into
# build/brim, which runs them in its own process. On DOS a program is build/dos/COM_NAME.COM.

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
    set_target_properties(${name} PROPERTIES BRIM_SYSTEM_LIBRARY TRUE)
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
        # The program and every subsystem it links, in one object (cmake/program_object.cmake).
        set(libs ${name}_program)
        set(pending ${ARG_LIBS})
        while(pending)
            list(POP_FRONT pending lib)
            if(TARGET ${lib} AND NOT lib IN_LIST libs)
                get_target_property(system ${lib} BRIM_SYSTEM_LIBRARY)
                if(system)
                    list(APPEND libs ${lib})
                    get_target_property(more ${lib} LINK_LIBRARIES)
                    if(more)
                        list(APPEND pending ${more})
                    endif()
                endif()
            endif()
        endwhile()
        set(files "")
        foreach(lib ${libs})
            list(APPEND files "$<TARGET_FILE:${lib}>")
        endforeach()
        string(JOIN "|" files ${files})
        set(object ${CMAKE_BINARY_DIR}/programs/${name}_entry.o)
        add_custom_command(OUTPUT ${object}
            COMMAND ${CMAKE_COMMAND} -DLD=${CMAKE_LINKER} -DNM=${CMAKE_NM} -DOBJCOPY=${CMAKE_OBJCOPY}
                    "-DLIBS=${files}" -DENTRY=brim_${name}_main -DOUT=${object}
                    "-DSHOWN=page_set|page_parity|menu_sprites"
                    -P ${CMAKE_SOURCE_DIR}/cmake/program_object.cmake
            DEPENDS ${libs} ${CMAKE_SOURCE_DIR}/cmake/program_object.cmake
            COMMENT "One object of ${name} for brim" VERBATIM)
        add_custom_target(${name}_entry DEPENDS ${object})
        set_property(GLOBAL APPEND PROPERTY BRIM_PROGRAM_ENTRIES ${name}_entry)
        set_property(GLOBAL APPEND PROPERTY BRIM_PROGRAM_OBJECTS ${object})
    endfunction()
endif()
