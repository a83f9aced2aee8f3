# Fails when EXECUTABLE names a library matching the regular expression REFUSED among those it
# needs at start (readelf's NEEDED entries), or, with OWN_LIBSTDCXX (it holds libstdc++ itself),
# defines a C++ symbol for others to bind to.
#
#   cmake -DREADELF=... -DEXECUTABLE=... -DREFUSED=regex [-DOWN_LIBSTDCXX=ON] -P needed_libraries_check.cmake
execute_process(COMMAND ${READELF} -d ${EXECUTABLE} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(entry ${needed})
    if(entry MATCHES "${REFUSED}")
        message(FATAL_ERROR "${EXECUTABLE} loads ${entry} at every start: what needs it belongs in a module")
    endif()
endforeach()

# A C++ symbol that the executable defines in its dynamic table would take the place of the same
# symbol in the libstdc++ that a module loads, and mix two copies of the library's insides. (With
# the shared libstdc++ the linker exports such symbols on purpose: there is one copy.)
if(NOT OWN_LIBSTDCXX)
    return()
endif()
execute_process(COMMAND ${READELF} --dyn-syms -W ${EXECUTABLE} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line ${lines})
    if(NOT line MATCHES " UND " AND line MATCHES " _Z[A-Za-z0-9_]+")
        string(STRIP "${CMAKE_MATCH_0}" name)
        message(FATAL_ERROR "${EXECUTABLE} exports the C++ symbol ${name}: a module's libstdc++ would bind to it")
    endif()
endforeach()
