# How the system's code is built for DOS (the toolchain file platform/dos/toolchain.cmake selects
# it). A program is linked with the start-up into one 64 KB segment and cut to build/dos/COM_NAME.COM;
# its subsystems are static libraries of real-mode objects (brim_system_library).

# The .COM files land beside the build tree: build/dos-tree builds build/dos/.
get_filename_component(BRIM_DOS_OUTPUT_DIR_DEFAULT ${CMAKE_BINARY_DIR}/../dos ABSOLUTE)
set(BRIM_DOS_OUTPUT_DIR ${BRIM_DOS_OUTPUT_DIR_DEFAULT} CACHE PATH "where the .COM files are written")
file(MAKE_DIRECTORY ${BRIM_DOS_OUTPUT_DIR})

# The linker script refuses a program that does not fit its segment with the stack; the map file
# beside the ELF tells where the bytes went.
function(brim_program name com_name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${BRIM_OWN_WARNINGS})
    target_link_libraries(${name} PRIVATE brim_platform ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${com_name}.elf
                                             LINK_DEPENDS ${BRIM_DOS_LINKER_SCRIPT})
    target_link_options(${name} PRIVATE -Map=${CMAKE_CURRENT_BINARY_DIR}/${com_name}.map)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}> ${BRIM_DOS_OUTPUT_DIR}/${com_name}.COM
        COMMENT "${com_name}.COM"
        VERBATIM)
endfunction()
