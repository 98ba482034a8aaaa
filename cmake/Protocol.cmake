# The message classes of the library `protocol`: schema/protocol/*.proto -> protoc -> descriptor set -> protogen.

find_program(PROTOC protoc REQUIRED)

set(schema_folder "${PROJECT_SOURCE_DIR}/schema/protocol")
file(GLOB schemas CONFIGURE_DEPENDS "${schema_folder}/*.proto")

# Has protoc write libprotobuf's own classes for the named schemas of `from` into `to`, and adds them to `target`.
function(q7_add_protobuf_classes target from to)
    file(MAKE_DIRECTORY "${to}")
    foreach(name IN LISTS ARGN)
        add_custom_command(OUTPUT "${to}/${name}.pb.cc" "${to}/${name}.pb.h"
            COMMAND "${PROTOC}" "--proto_path=${from}" "--cpp_out=${to}" "${from}/${name}.proto"
            DEPENDS "${from}/${name}.proto" VERBATIM)
        target_sources(${target} PRIVATE "${to}/${name}.pb.cc")
    endforeach()
    target_include_directories(${target} SYSTEM PUBLIC "${to}")
endfunction()

q7_library(protogen_lib FOLDER tools/protogen USES codegen PkgConfig::protobuf)
q7_add_protobuf_classes(protogen_lib "${schema_folder}" "${PROJECT_BINARY_DIR}/protogen" options)
q7_program(protogen SOURCES tools/protogen/Main.cpp USES protogen_lib)

set(Q7_PROTOCOL_DESCRIPTORS "${PROJECT_BINARY_DIR}/protogen/protocol.desc")
add_custom_command(OUTPUT "${Q7_PROTOCOL_DESCRIPTORS}"
    COMMAND "${PROTOC}" "--proto_path=${schema_folder}" --include_imports --include_source_info
            "--descriptor_set_out=${Q7_PROTOCOL_DESCRIPTORS}" ${schemas}
    DEPENDS ${schemas} COMMENT "Compiling the protocol's schemas" VERBATIM)

set(messages "${PROJECT_BINARY_DIR}/generated/protocol/messages")
set(generated_files "${messages}/Fwd.h" "${messages}/RegisterTypes.cpp")
foreach(schema IN LISTS schemas)
    cmake_path(GET schema STEM module)
    if(NOT module STREQUAL "options")
        list(APPEND generated_files "${messages}/${module}.h" "${messages}/${module}.cpp")
    endif()
endforeach()
add_custom_command(OUTPUT ${generated_files}
    COMMAND protogen "${Q7_PROTOCOL_DESCRIPTORS}" "${messages}"
    DEPENDS protogen "${Q7_PROTOCOL_DESCRIPTORS}" COMMENT "Generating the message classes" VERBATIM)
add_custom_target(protocol_messages DEPENDS ${generated_files})

target_sources(protocol PRIVATE ${generated_files})
target_include_directories(protocol PUBLIC "${PROJECT_BINARY_DIR}/generated")
add_dependencies(protocol protocol_messages)
add_dependencies(generated protocol_messages)
