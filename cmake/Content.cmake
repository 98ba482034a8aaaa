# The baker, and the target `content`, which runs it: content/ -> <build folder>/content.

# Painting at -O0 under the sanitizers would take most of a bake. The precompiled header is tied to the other flags.
q7_glob_sources(painter_sources tools/painter)
add_library(painter STATIC ${painter_sources})
target_include_directories(painter PUBLIC "${PROJECT_SOURCE_DIR}/tools")
target_compile_options(painter PRIVATE -O2)
target_link_libraries(painter PUBLIC base PRIVATE PkgConfig::freetype2 PkgConfig::stb)

q7_library(baker FOLDER tools/baker USES engine painter PRIVATE PkgConfig::yaml-cpp)
q7_library(tablebaker FOLDER tools/tablebaker USES baker config)
q7_library(publisher FOLDER tools/publisher USES assets baker)
q7_library(animbaker FOLDER tools/animbaker USES baker actors)
q7_library(mapgen FOLDER tools/mapgen USES map baker)
q7_library(waterbaker FOLDER tools/waterbaker USES baker water)
q7_program(q7-bake SOURCES tools/baker/Main.cpp USES animbaker baker mapgen publisher tablebaker waterbaker
    ${Q7_CLIENT_LIBRARIES})

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
set(content_stamp "${PROJECT_BINARY_DIR}/content.stamp")
# The list itself is an input, so that deleting a file bakes again too.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/content.list" CONTENT "${content_files}" @ONLY)
add_custom_command(OUTPUT "${content_stamp}"
    COMMAND q7-bake content "${PROJECT_BINARY_DIR}/content"
    COMMAND "${CMAKE_COMMAND}" -E touch "${content_stamp}"
    DEPENDS q7-bake ${content_files} "${PROJECT_BINARY_DIR}/content.list"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" COMMENT "Baking the content" VERBATIM)
add_custom_target(content ALL DEPENDS "${content_stamp}")
