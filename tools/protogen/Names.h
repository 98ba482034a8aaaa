#pragma once

#include "protogen/Schema.h"

#include <string>

/// How the things of a schema are spelled in the generated C++.
namespace protogen {

/// "wmap_city" for wmap_city.proto.
std::string ModuleName(const pb::FileDescriptor& module);

/// The path by which a module's header is included.
std::string HeaderPath(const pb::FileDescriptor& module);

/// Always from the global namespace, because a member may bear the name of its own type.
std::string QualifiedName(const pb::Descriptor& message);

/// The field's name, with an underscore behind it if C++ reserves the word.
std::string MemberName(const pb::FieldDescriptor& field);

/// Throws std::runtime_error, like CodecName, for a kind of field that the runtime does not know.
std::string MemberType(const pb::FieldDescriptor& field);

/// The codec of protocol/wire/FieldCodecs.h that writes and reads the field.
std::string CodecName(const pb::FieldDescriptor& field);

} // namespace protogen
