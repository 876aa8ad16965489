set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

include_directories(${PROJECT_SOURCE_DIR})
add_compile_options(-Wall -Wextra -Wconversion -Wshadow)

# A table row names only the fields in which it differs from the defaults.
add_compile_options(-Wno-missing-field-initializers)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # GCC's -Wconversion leaves these out in C++; the two compilers are held to one standard.
    add_compile_options(-Wno-sign-conversion)
elseif(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 sees overlapping copies in ordinary std::string concatenation (GCC bug 105329).
    add_compile_options(-Wno-restrict)
endif()

if(KALDRAN_WERROR)
    add_compile_options(-Werror)
endif()

if(KALDRAN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

if(KALDRAN_FUZZ)
    # libFuzzer's usual instrumentation but for the depth of the stack, which differs from one run to the next.
    add_compile_options(-fsanitize-coverage=inline-8bit-counters,pc-table,trace-cmp
                        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/unwatched.txt)
endif()

# The debugger's lower rooms call functions that the shell defines (debugger/shell_calls/), so the linker has to
# search the archives as one group.
string(REPLACE "<LINK_LIBRARIES>" "-Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group"
       CMAKE_CXX_LINK_EXECUTABLE "${CMAKE_CXX_LINK_EXECUTABLE}")

# Most programs are done in a few milliseconds, a quarter of which would go to binding the shared C++ library.
include(CheckLinkerFlag)
set(static_runtime -static-libstdc++ -static-libgcc -Wl,--gc-sections)
check_linker_flag(CXX "${static_runtime}" KALDRAN_HAS_STATIC_RUNTIME)
if(KALDRAN_HAS_STATIC_RUNTIME AND NOT KALDRAN_SANITIZE)
    set(KALDRAN_PROGRAM_LINK_OPTIONS ${static_runtime})
endif()
