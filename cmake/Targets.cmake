# The two kinds of target. Sources are globbed, so adding a file touches no build file.

function(q7_glob_sources out folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A target may have no file of its own, when all of its code is generated or comes from what it links.
set(Q7_EMPTY_SOURCE "${PROJECT_BINARY_DIR}/Empty.cpp")
file(CONFIGURE OUTPUT "${Q7_EMPTY_SOURCE}" CONTENT "")

function(q7_use_precompiled_header target for_tests)
    if(for_tests)
        target_compile_options(${target} PRIVATE "${Q7_TEST_PCH_FLAGS}")
    else()
        target_compile_options(${target} PRIVATE "${Q7_PCH_FLAGS}")
    endif()
endfunction()

# q7_library(<name> FOLDER <folder> [INCLUDE_ROOT <folder>] [FOR_TESTS] [USES <targets>] [PRIVATE <targets>])
# Its headers are included relative to INCLUDE_ROOT, by default the folder above FOLDER. Every Main.cpp is left out.
function(q7_library name)
    cmake_parse_arguments(arg "FOR_TESTS" "FOLDER;INCLUDE_ROOT" "USES;PRIVATE" ${ARGN})
    q7_glob_sources(sources "${arg_FOLDER}")
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    if(NOT arg_INCLUDE_ROOT)
        cmake_path(GET arg_FOLDER PARENT_PATH arg_INCLUDE_ROOT)
    endif()
    add_library(${name} STATIC ${sources} "${Q7_EMPTY_SOURCE}")
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/${arg_INCLUDE_ROOT}")
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
    q7_use_precompiled_header(${name} ${arg_FOR_TESTS})
endfunction()

# q7_program(<name> [FOLDER <folder>] [SOURCES <files>] [FOR_TESTS] [USES <targets>])
function(q7_program name)
    cmake_parse_arguments(arg "FOR_TESTS" "FOLDER" "SOURCES;USES" ${ARGN})
    if(arg_FOLDER)
        q7_glob_sources(sources "${arg_FOLDER}")
    endif()
    add_executable(${name} ${sources} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES})
    q7_use_precompiled_header(${name} ${arg_FOR_TESTS})
endfunction()

# Everything that writes code adds itself to this target, so that clang-tidy can run without a full build.
add_custom_target(generated)
