# The table classes of the library `config`: schema/config/*.yaml -> configgen.

q7_program(configgen FOLDER tools/configgen USES codegen PkgConfig::yaml-cpp)

set(schema_folder "${PROJECT_SOURCE_DIR}/schema/config")
file(GLOB schemas CONFIGURE_DEPENDS "${schema_folder}/*.yaml")

# The generator reads the whole folder. Through this list, a schema that is removed makes it write the registry again.
list(JOIN schemas "\n" schema_list)
set(schema_list_file "${PROJECT_BINARY_DIR}/generated/config/schemas.list")
file(CONFIGURE OUTPUT "${schema_list_file}" CONTENT "${schema_list}\n")

set(tables "${PROJECT_BINARY_DIR}/generated/config/tables")
set(generated_files "${tables}/Fwd.h" "${tables}/Registry.cpp")
foreach(schema IN LISTS schemas)
    cmake_path(GET schema STEM group)
    list(APPEND generated_files "${tables}/${group}.h" "${tables}/${group}.cpp")
endforeach()
add_custom_command(OUTPUT ${generated_files}
    COMMAND configgen "${schema_folder}" "${tables}"
    DEPENDS configgen ${schemas} "${schema_list_file}" COMMENT "Generating the table classes" VERBATIM)
add_custom_target(config_tables DEPENDS ${generated_files})

target_sources(config PRIVATE ${generated_files})
target_include_directories(config PUBLIC "${PROJECT_BINARY_DIR}/generated")
add_dependencies(config config_tables)
add_dependencies(generated config_tables)
