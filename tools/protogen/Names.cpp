/*
 * Turns descriptors into the spellings used in generated code. Both the C++ type and the codec of
 * a plain value come from one table, kValueKinds, so they cannot drift apart. MemberType and
 * CodecName build on it by wrapping the value for lists and maps. Unsupported constructs end in a
 * std::runtime_error that names the field or type.
 */
#include "protogen/Names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace protogen {
namespace {

using Field = pb::FieldDescriptor;

struct ValueKind
{
    Field::Type SchemaType;
    std::string_view Codec;
    std::string_view CppType; // empty where it depends on the field
};

// A schema type without a row, such as bytes or uint64, makes KindOf throw. A new row also needs a
// look at WireTypeOf and ValueBound in Room.cpp, whose defaults treat a type as a varint.
constexpr std::array kValueKinds = std::to_array<ValueKind>({
    {Field::TYPE_INT32, "Int32", "int32_t"},
    {Field::TYPE_INT64, "Int64", "int64_t"},
    {Field::TYPE_UINT32, "UInt32", "uint32_t"},
    {Field::TYPE_SINT32, "SInt32", "int32_t"},
    {Field::TYPE_SINT64, "SInt64", "int64_t"},
    {Field::TYPE_SFIXED64, "SFixed64", "int64_t"},
    {Field::TYPE_BOOL, "Bool", "bool"},
    {Field::TYPE_FLOAT, "Float", "float"},
    {Field::TYPE_DOUBLE, "Double", "double"},
    {Field::TYPE_STRING, "String", "std::string"},
    {Field::TYPE_ENUM, "Enum", ""},
    {Field::TYPE_MESSAGE, "Message", ""},
});

// The keywords that make plausible field names.
constexpr std::array kKeywords = std::to_array<std::string_view>(
    {"auto", "class", "default", "delete", "friend", "new", "operator", "private", "public", "template", "union"});

const ValueKind& KindOf(const Field& field)
{
    const auto* kind = std::ranges::find(kValueKinds, field.type(), &ValueKind::SchemaType);
    if (kind == kValueKinds.end()) {
        throw std::runtime_error(fmt::format("{}: the type {} is not supported", field.full_name(), field.type_name()));
    }
    return *kind;
}

template <class Descriptor>
std::string Qualify(const Descriptor& type)
{
    // A nested type would need its outer type in the name, so it is refused.
    if (type.containing_type() != nullptr) {
        throw std::runtime_error(type.full_name() + ": nested definitions are not supported");
    }
    return fmt::format("::{}::{}", type.file()->package(), type.name());
}

std::string ValueType(const Field& field)
{
    // Messages and enumerations are handled before the table is asked, because their rows have no
    // C++ type.
    if (field.message_type() != nullptr) {
        return fmt::format("::base::Ptr<{}>", Qualify(*field.message_type()));
    }
    return field.enum_type() != nullptr ? Qualify(*field.enum_type()) : std::string(KindOf(field).CppType);
}

} // namespace

std::string ModuleName(const pb::FileDescriptor& module)
{
    // Drops folders and the extension, so modules need distinct file names even across folders.
    return std::filesystem::path(module.name()).stem().string();
}

std::string HeaderPath(const pb::FileDescriptor& module)
{
    return fmt::format("protocol/messages/{}.h", ModuleName(module));
}

std::string QualifiedName(const pb::Descriptor& message)
{
    return Qualify(message);
}

std::string MemberName(const Field& field)
{
    // Only the whole word counts: "class" becomes "class_", while "classes" stays.
    const bool reserved = std::ranges::find(kKeywords, field.name()) != kKeywords.end();
    return reserved ? field.name() + '_' : field.name();
}

std::string MemberType(const Field& field)
{
    // Must come before the test for repeated, since a map field is also a repeated field of entry
    // messages. The entry is a nested type that Qualify would refuse, so only its key and value
    // are spelled: map<int32, string> gives "::base::OrderedMap<int32_t, std::string>".
    if (field.is_map()) {
        const pb::Descriptor& entry = *field.message_type();
        return fmt::format("::base::OrderedMap<{}, {}>", ValueType(*entry.map_key()), ValueType(*entry.map_value()));
    }
    return field.is_repeated() ? fmt::format("std::vector<{}>", ValueType(field)) : ValueType(field);
}

std::string CodecName(const Field& field)
{
    // Protobuf puts a proto3 optional field into a oneof of its own, so one test catches both.
    if (field.containing_oneof() != nullptr) {
        throw std::runtime_error(field.full_name() + ": oneof and optional are not supported");
    }
    if (field.is_map()) {
        const pb::Descriptor& entry = *field.message_type();
        return fmt::format("wire::Map<wire::{}, wire::{}>", KindOf(*entry.map_key()).Codec,
                           KindOf(*entry.map_value()).Codec);
    }
    std::string_view shape = "Single";
    if (field.is_repeated()) {
        // Depends on the type, not on the field's packed option: repeated int32 gives
        // "wire::Packed<wire::Int32>", while strings and messages are Repeated.
        shape = field.is_packable() ? "Packed" : "Repeated";
    }
    return fmt::format("wire::{}<wire::{}>", shape, KindOf(field).Codec);
}

} // namespace protogen
