#pragma once

#include <google/protobuf/descriptor.h>

#include <filesystem>
#include <vector>

namespace protogen {

namespace pb = google::protobuf;

/// The protocol's schemas, read from the descriptor set that protoc made of them.
class Schema
{
public:
    /// Throws std::runtime_error if the file is missing or is no descriptor set.
    explicit Schema(const std::filesystem::path& descriptorSet);

    const pb::DescriptorPool& Pool() const { return m_Pool; }

    /// The files that define messages or enumerations, each after those it imports.
    const std::vector<const pb::FileDescriptor*>& Modules() const { return m_Modules; }

private:
    pb::DescriptorPool m_Pool;
    std::vector<const pb::FileDescriptor*> m_Modules;
};

bool IsModule(const pb::FileDescriptor& file);
bool IsClientOnly(const pb::FieldDescriptor& field);
bool IsSecret(const pb::FieldDescriptor& field);

std::vector<const pb::Descriptor*> MessagesOf(const pb::FileDescriptor& module);
std::vector<const pb::EnumDescriptor*> EnumsOf(const pb::FileDescriptor& module);

/// In the order of their declaration, which is the order on the wire.
std::vector<const pb::FieldDescriptor*> FieldsOf(const pb::Descriptor& message);
std::vector<const pb::FieldDescriptor*> WireFieldsOf(const pb::Descriptor& message);

/// The message that a field holds, be it alone, in a list or as the value of a map; null for none.
const pb::Descriptor* ContainedMessage(const pb::FieldDescriptor& field);

/// The fields that hold messages whose type can never hold this message again, so that the trees of messages that
/// they make are never deeper than the schema's types.
std::vector<const pb::FieldDescriptor*> AcyclicMessageFields(const pb::Descriptor& message);

} // namespace protogen
