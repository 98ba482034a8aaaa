// Turns the schema of the designer tables into C++ classes. The build runs it; see docs/config.md.

#include "configgen/Headers.h"
#include "configgen/Sources.h"

#include <exception>
#include <iostream>

namespace configgen {
namespace {

void Generate(const Schema& schema, const std::filesystem::path& folder)
{
    for (const std::string& group : schema.Groups()) {
        GroupHeader(schema, group).Save(folder / (group + ".h"));
        GroupSource(schema, group).Save(folder / (group + ".cpp"));
    }
    ForwardHeader(schema).Save(folder / "Fwd.h");
    RegistrySource(schema).Save(folder / "Registry.cpp");
}

} // namespace
} // namespace configgen

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: configgen SCHEMA_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        configgen::Generate(configgen::Schema(argv[1]), argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "configgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
