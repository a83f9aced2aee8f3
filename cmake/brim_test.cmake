# brim_test(NAME SOURCES... LIBS...): a GoogleTest program whose tests CTest runs one by one. The
# folders of tests/ call it; the browser's build (web/tests) calls it for the suites it runs under Node.
include(GoogleTest)

function(brim_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${BRIM_OWN_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE BRIM_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                               BRIM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(EMSCRIPTEN)
        # Under Node: C++ exceptions caught (the tests expect throws) and the real file system. The
        # binary is inside the .js file, as this Emscripten would fetch a file name with the fetch of
        # a newer Node, and fail.
        target_compile_options(${name} PRIVATE -fexceptions)
        target_link_options(${name} PRIVATE -fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
                                            -sSINGLE_FILE=1)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR node)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS node)
    else()
        target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json)  # the tests read traces as JSON
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    endif()
endfunction()
