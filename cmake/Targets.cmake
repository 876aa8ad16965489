# The kinds of target that the kit is made of. USES is a target's link line, and also the list of rooms whose headers
# it may include, together with the rooms that those use: the "layers" test holds every file to it.

# kaldran_library(<name> [SOURCES <file>...] [USES <library>...])
# The room of the current folder. It owns every header that lies directly in that folder.
function(kaldran_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    if(arg_SOURCES)
        add_library(${name} STATIC ${arg_SOURCES})
        target_link_libraries(${name} PUBLIC ${arg_USES})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_USES})
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND_STRING PROPERTY KALDRAN_LAYERS "room(${name} ${folder} ${arg_USES})\n")
endfunction()

# kaldran_program(<name> MAIN <file> USES <library>...)
# One of the twenty programs: built into bin/ and installed.
function(kaldran_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAIN" "USES")
    add_executable(${name} ${arg_MAIN})
    target_link_libraries(${name} PRIVATE ${arg_USES})
    target_link_options(${name} PRIVATE ${KALDRAN_PROGRAM_LINK_OPTIONS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    install(TARGETS ${name})
    set_property(GLOBAL APPEND PROPERTY KALDRAN_PROGRAMS ${name})
    file(RELATIVE_PATH main ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${arg_MAIN})
    set_property(GLOBAL APPEND_STRING PROPERTY KALDRAN_LAYERS "program(${name} ${main} ${arg_USES})\n")
endfunction()

# kaldran_test(<name> SOURCES <file>... [USES <library>...] [NEEDS <target>...])
# A GoogleTest executable in tests/bin/. NEEDS names the programs and DSP files that its tests start or load.
function(kaldran_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;NEEDS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES} test_support GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/bin)
    # Optimising the test macros takes the compiler far longer than the tests take to run.
    target_compile_options(${name} PRIVATE -O0)
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 180 LABELS ${name})
endfunction()

# kaldran_benchmark(<name> SOURCES <file>... [USES <library>...] [NEEDS <target>...])
# A Google Benchmark executable in tests/benchmarks/bin/, which scripts/bench runs.
function(kaldran_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;NEEDS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES} test_support benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/benchmarks/bin)
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
endfunction()
