# DSP programs, assembled during the build by tools/dspasm. See docs/writing-dsp-programs.md.

function(kaldran_assemble output sources defines)
    list(TRANSFORM defines PREPEND --define=)
    set(paths "")
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source NORMALIZE)
        list(APPEND paths ${source})
    endforeach()
    cmake_path(GET output PARENT_PATH folder)
    cmake_path(GET output FILENAME name)
    set(depfile ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.d)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND dspasm --output=${output} --depfile=${depfile} ${ARGN} ${defines} ${paths}
        DEPENDS dspasm ${paths}
        DEPFILE ${depfile}
        COMMENT "Assembling ${name}"
        VERBATIM)
endfunction()

# kaldran_dsp_image(<name> SOURCES <file>... [DEFINES <symbol>=<value>...])
# An image for a host program to carry. A target that USES <name> includes "dsp/<name>.h", which defines kOrigin, kEntry,
# kWords and the source's .global symbols in the namespace kaldran::dsp::<name>.
function(kaldran_dsp_image name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEFINES")
    set(header ${PROJECT_BINARY_DIR}/generated/dsp/${name}.h)
    kaldran_assemble(${header} "${arg_SOURCES}" "${arg_DEFINES}" --image=${name})
    add_library(${name} INTERFACE ${header})
    target_include_directories(${name} SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/generated)
endfunction()

# kaldran_dsp_coff(<target> OUTPUT <file> SOURCES <file>... [VERSION 0|1|2] [SWAPPED] [DEFINES <symbol>=<value>...])
# A COFF file in the current build folder. Every loader of the kit reads the default, an unswapped version 0.
function(kaldran_dsp_coff target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "SWAPPED" "OUTPUT;VERSION" "SOURCES;DEFINES")
    set(options --coff=0)
    if(arg_VERSION)
        set(options --coff=${arg_VERSION})
    endif()
    if(arg_SWAPPED)
        list(APPEND options --swapped)
    endif()
    cmake_path(ABSOLUTE_PATH arg_OUTPUT BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    kaldran_assemble(${arg_OUTPUT} "${arg_SOURCES}" "${arg_DEFINES}" ${options})
    add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
endfunction()

# kaldran_example(<name> SOURCES <file>... [FILES <file>...])
# Builds examples/<name>.out as part of the target "examples", and copies FILES beside it. All are installed.
function(kaldran_example name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;FILES")
    set(folder ${PROJECT_BINARY_DIR}/examples)
    kaldran_dsp_coff(${name}_example OUTPUT ${folder}/${name}.out SOURCES ${arg_SOURCES})
    add_dependencies(examples ${name}_example)
    install(FILES ${folder}/${name}.out ${arg_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kaldran/examples)
    foreach(file IN LISTS arg_FILES)
        configure_file(${file} ${folder} COPYONLY)
    endforeach()
endfunction()

file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/examples)
add_custom_target(examples)
