# The tests and benchmarks of `protocol` hold it against libprotobuf, which the client itself never links.

target_link_libraries(protocol_support PRIVATE protogen_lib)
target_link_libraries(protocol_tests PRIVATE protogen_lib)
set_source_files_properties(tests/support/protocol/ReferenceMessages.cpp PROPERTIES
    COMPILE_DEFINITIONS "Q7_PROTOCOL_DESCRIPTORS=\"${Q7_PROTOCOL_DESCRIPTORS}\"")

q7_fuzz_target(Message protocol)

# The benchmarks' yardstick: the city messages as libprotobuf's classes, in a namespace of their own.
if(Q7_VARIANT STREQUAL "release")
    set(yardstick_folder "${PROJECT_BINARY_DIR}/yardstick")
    set(yardstick_modules base city common)
    foreach(module IN LISTS yardstick_modules)
        set(schema "${PROJECT_SOURCE_DIR}/schema/protocol/${module}.proto")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${schema}")
        file(READ "${schema}" text)
        string(REPLACE "package cspb;" "package yardstick;" text "${text}")
        string(REGEX REPLACE "[^\n]*(options.proto|client_only)[^\n]*" "" text "${text}")
        file(CONFIGURE OUTPUT "${yardstick_folder}/${module}.proto" CONTENT "${text}" @ONLY)
    endforeach()
    add_library(protocol_yardstick STATIC EXCLUDE_FROM_ALL)
    q7_add_protobuf_classes(protocol_yardstick "${yardstick_folder}" "${yardstick_folder}" ${yardstick_modules})
    target_link_libraries(protocol_yardstick PUBLIC PkgConfig::protobuf)
    target_link_libraries(protocol_bench PRIVATE protocol_yardstick)
endif()
