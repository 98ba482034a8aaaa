/*
 * Loads a compiled descriptor set into the Schema's pool and answers questions about its messages
 * and fields. The pool owns the descriptors, so the pointers returned here are valid only as long
 * as the Schema lives. The listing functions keep the order of the schema, and the filters built
 * on FieldsOf preserve it.
 */
#include "protogen/Schema.h"

#include "options.pb.h"

#include <google/protobuf/descriptor.pb.h>

#include <fstream>
#include <set>
#include <stdexcept>

namespace protogen {
namespace {

// Protobuf offers children only by count and index; the accessor comes in as a member pointer, so
// one loop serves files and messages.
template <class Parent, class Child>
std::vector<const Child*> Collect(const Parent& parent, int count, const Child* (Parent::*childAt)(int) const)
{
    std::vector<const Child*> children;
    children.reserve(count);
    for (int i = 0; i < count; ++i) {
        children.push_back((parent.*childAt)(i));
    }
    return children;
}

} // namespace

Schema::Schema(const std::filesystem::path& descriptorSet)
{
    std::ifstream stream(descriptorSet, std::ios::binary);
    pb::FileDescriptorSet set;
    if (!stream || !set.ParseFromIstream(&stream)) {
        throw std::runtime_error("cannot read the descriptor set " + descriptorSet.string());
    }
    for (const pb::FileDescriptorProto& description : set.file()) {
        // BuildFile needs a file's imports in the pool already, so the set must hold them and list
        // them first. It returns null on an error.
        const pb::FileDescriptor* file = m_Pool.BuildFile(description);
        if (file == nullptr) {
            throw std::runtime_error("cannot load " + description.name());
        }
        if (IsModule(*file)) {
            m_Modules.push_back(file);
        }
    }
}

bool IsModule(const pb::FileDescriptor& file)
{
    // A file that declares only extensions has no types and is no module, but it still goes into
    // the pool for those that import it.
    return file.package() != "google.protobuf" && file.message_type_count() + file.enum_type_count() > 0;
}

bool IsClientOnly(const pb::FieldDescriptor& field)
{
    return field.options().GetExtension(cspb::client_only);
}

bool IsSecret(const pb::FieldDescriptor& field)
{
    return field.options().GetExtension(cspb::secret);
}

std::vector<const pb::Descriptor*> MessagesOf(const pb::FileDescriptor& module)
{
    return Collect(module, module.message_type_count(), &pb::FileDescriptor::message_type);
}

std::vector<const pb::EnumDescriptor*> EnumsOf(const pb::FileDescriptor& module)
{
    return Collect(module, module.enum_type_count(), &pb::FileDescriptor::enum_type);
}

std::vector<const pb::FieldDescriptor*> FieldsOf(const pb::Descriptor& message)
{
    return Collect(message, message.field_count(), &pb::Descriptor::field);
}

std::vector<const pb::FieldDescriptor*> WireFieldsOf(const pb::Descriptor& message)
{
    std::vector<const pb::FieldDescriptor*> fields = FieldsOf(message);
    std::erase_if(fields, [](const pb::FieldDescriptor* field) { return IsClientOnly(*field); });
    return fields;
}

const pb::Descriptor* ContainedMessage(const pb::FieldDescriptor& field)
{
    // A map's own message type is the made-up entry, so the value's type is looked up instead. The
    // result is null for plain values.
    if (field.is_map()) {
        return field.message_type()->map_value()->message_type();
    }
    return field.message_type();
}

namespace {

bool CanHold(const pb::Descriptor& outer, const pb::Descriptor& inner, std::set<const pb::Descriptor*>& seen)
{
    if (&outer == &inner) {
        return true;
    }
    // Already visited: it was either searched in vain or is still being searched further up, so
    // following it again finds nothing new and could recurse forever.
    if (!seen.insert(&outer).second) {
        return false;
    }
    for (const pb::FieldDescriptor* field : FieldsOf(outer)) {
        const pb::Descriptor* contained = ContainedMessage(*field);
        if (contained != nullptr && CanHold(*contained, inner, seen)) {
            return true;
        }
    }
    return false;
}

} // namespace

// If A holds B and C, and B holds A, only the field for C is kept. A field of A's own type is
// dropped as well, and so are fields without a message.
std::vector<const pb::FieldDescriptor*> AcyclicMessageFields(const pb::Descriptor& message)
{
    std::vector<const pb::FieldDescriptor*> fields = FieldsOf(message);
    std::erase_if(fields, [&](const pb::FieldDescriptor* field) {
        const pb::Descriptor* contained = ContainedMessage(*field);
        // Each field needs a fresh set: after a search that succeeded, the messages on its path
        // would be marked as seen and wrongly answer false for the next field.
        std::set<const pb::Descriptor*> seen;
        return contained == nullptr || CanHold(*contained, message, seen);
    });
    return fields;
}

} // namespace protogen
