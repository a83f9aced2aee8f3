# How brim's own libraries are built (tools/ and what the fuzzers' tree takes of it).
#
#   brim_tool_library(NAME SOURCES... [PUBLIC libs...] [PRIVATE libs...])
#
# A static library with the house's warnings whose headers are reached from the tree's root, by
# it and by whatever links it.
function(brim_tool_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${BRIM_OWN_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
