# Compiler flags of each variant, the compiler cache and the precompiled headers.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")

# Thin archives point at the object files, so changing one file does not copy a whole library.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

set(memory_sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
if(Q7_VARIANT STREQUAL "test")
    set(variant_flags -O0 -gline-tables-only -D_GLIBCXX_ASSERTIONS ${memory_sanitizers})
elseif(Q7_VARIANT STREQUAL "thread")
    set(variant_flags -O0 -gline-tables-only -fsanitize=thread)
elseif(Q7_VARIANT STREQUAL "fuzz")
    set(variant_flags -O1 -gline-tables-only -fsanitize=fuzzer-no-link ${memory_sanitizers})
elseif(Q7_VARIANT STREQUAL "release")
    set(variant_flags -O2 -DNDEBUG)
else()
    message(FATAL_ERROR "Q7_VARIANT is '${Q7_VARIANT}'; it must be test, thread, release or fuzz")
endif()

set(Q7_CODE_FLAGS ${variant_flags} -pthread -ffp-contract=off -fno-omit-frame-pointer)
add_compile_options(${Q7_CODE_FLAGS} -Wall -Wextra -Wno-missing-field-initializers -Werror)
add_link_options(${variant_flags} -pthread -fuse-ld=mold)
# UBSan gives each check a record of where it stands, which points at its file's name: five million pointers in the
# game's test program. A position-independent program has the loader write each one at its start, so that each test
# process held its own 75 MB copy of them; linked at fixed addresses, they stay pages of the file, shared by every
# process of that program (docs/testing.md, "Where the memory goes"). Only the memory checks' build has them.
if(Q7_VARIANT STREQUAL "test")
    add_link_options(-no-pie)
endif()

if(DEFINED ENV{XDG_CACHE_HOME})
    set(Q7_CACHE_DIR "$ENV{XDG_CACHE_HOME}/q7")
else()
    set(Q7_CACHE_DIR "$ENV{HOME}/.cache/q7")
endif()

# With paths taken relative to the checkout, a second checkout is served entirely from the cache.
find_program(CCACHE ccache REQUIRED)
set(CMAKE_CXX_COMPILER_LAUNCHER env
    "CCACHE_DIR=${Q7_CACHE_DIR}/ccache"
    "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
    CCACHE_NOHASHDIR=1
    CCACHE_DEPEND=1
    CCACHE_INODECACHE=1
    CCACHE_MAXSIZE=20G
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    "${CCACHE}")

# Precompiles the given headers as one and stores the flags that use the result in `out_flags`.
#
# The result lies outside the checkout, in a folder named after everything it depends on. CMake's own
# precompiled headers carry the checkout's path, which would make every checkout miss the compiler cache.
function(q7_precompile out_flags)
    set(text "")
    foreach(header IN LISTS ARGN)
        file(READ "${header}" part)
        string(APPEND text "${part}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
    endforeach()
    string(SHA1 key "${text} ${Q7_CODE_FLAGS} ${CMAKE_CXX_COMPILER_VERSION}")
    set(folder "${Q7_CACHE_DIR}/pch/${key}")

    file(LOCK "${folder}" DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS "${folder}/Precompiled.pch")
        # A write that a full disk refused at its end goes unseen, and a header cut short would be precompiled and kept
        # under the key of the whole one for every build after.
        file(WRITE "${folder}/Precompiled.h" "${text}")
        file(READ "${folder}/Precompiled.h" written)
        if(NOT written STREQUAL text)
            file(REMOVE "${folder}/Precompiled.h")
            message(FATAL_ERROR "Could not write ${folder}/Precompiled.h whole: is the disk full?")
        endif()
        execute_process(
            COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 ${Q7_CODE_FLAGS} -fpch-instantiate-templates
                    -Xclang -fno-pch-timestamp -x c++-header "${folder}/Precompiled.h" -o "${folder}/Precompiled.pch"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(${out_flags} "SHELL:-include-pch \"${folder}/Precompiled.pch\"" PARENT_SCOPE)
endfunction()

q7_precompile(Q7_PCH_FLAGS "${CMAKE_CURRENT_LIST_DIR}/Precompiled.h")
q7_precompile(Q7_TEST_PCH_FLAGS "${CMAKE_CURRENT_LIST_DIR}/Precompiled.h" "${CMAKE_CURRENT_LIST_DIR}/PrecompiledTests.h")
