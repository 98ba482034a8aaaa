// Turns the protocol's schemas into C++ classes. The build runs it; see docs/protocol.md.

#include "protogen/Headers.h"
#include "protogen/Names.h"
#include "protogen/Sources.h"

#include <exception>
#include <iostream>

namespace protogen {
namespace {

// Makes a header and a source per module, then the two files that span all modules. Each is saved
// as soon as it is made, so an exception in a later module leaves the earlier files written.
void Generate(const Schema& schema, const std::filesystem::path& folder)
{
    for (const pb::FileDescriptor* module : schema.Modules()) {
        ModuleHeader(*module).Save(folder / (ModuleName(*module) + ".h"));
        ModuleSource(*module).Save(folder / (ModuleName(*module) + ".cpp"));
    }
    ForwardHeader(schema).Save(folder / "Fwd.h");
    RegisterTypesSource(schema).Save(folder / "RegisterTypes.cpp");
}

} // namespace
} // namespace protogen

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: protogen DESCRIPTOR_SET OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        // The temporary Schema lives until Generate returns, which keeps its descriptors valid
        // throughout.
        protogen::Generate(protogen::Schema(argv[1]), argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "protogen: " << error.what() << '\n';
        // Failure gives 1, wrong usage 2.
        return 1;
    }
    return 0;
}
