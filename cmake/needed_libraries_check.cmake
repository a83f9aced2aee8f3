# Fails when EXECUTABLE names a library matching the regular expression REFUSED among those it
# needs at start (readelf's NEEDED entries).
#
#   cmake -DREADELF=... -DEXECUTABLE=... -DREFUSED=regex -P needed_libraries_check.cmake
execute_process(COMMAND ${READELF} -d ${EXECUTABLE} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(entry ${needed})
    if(entry MATCHES "${REFUSED}")
        message(FATAL_ERROR "${EXECUTABLE} loads ${entry} at every start: what needs it belongs in a module")
    endif()
endforeach()
