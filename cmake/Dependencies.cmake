# Third-party libraries, all from the Debian packages in packages.txt. Each becomes a target PkgConfig::<name>.
# glm, nlohmann-json, utfcpp, tsl-ordered-map, protozero and CLI11 are headers only and need no target.

find_package(PkgConfig REQUIRED)
foreach(module IN ITEMS benchmark cpp-httplib epoxy expat fmt freetype2 gmock imgui libcrypto libcurl liblz4 libpcre2-8 libssl
                        minizip protobuf pugixml sdl2 stb yaml-cpp zlib)
    pkg_check_modules(${module} REQUIRED QUIET IMPORTED_TARGET ${module})
endforeach()

# The compiler runtime's unwinder and symbolizer, for stack traces in the log (Debian's libgcc-12-dev).
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libbacktrace.a OUTPUT_VARIABLE backtrace_library
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${backtrace_library}" OR NOT EXISTS "${backtrace_library}")
    message(FATAL_ERROR "libbacktrace.a of the compiler's runtime is missing: install libgcc-12-dev")
endif()
add_library(backtrace STATIC IMPORTED)
set_target_properties(backtrace PROPERTIES IMPORTED_LOCATION "${backtrace_library}")
