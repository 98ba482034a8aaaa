/*
 * Reads, writes and checks values known only by address and `ValueType`. Integers of every width
 * travel as `std::int64_t`, and copying their low bytes relies on the little-endian order asserted
 * below. Enumerations are handled through their underlying integer type, with their names taken
 * from the registry or from `EnumNames`.
 */
#include "engine/reflect/ValueAccess.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include <bit>
#include <cstring>

namespace engine::value {

static_assert(std::endian::native == std::endian::little, "integers and plain lists are copied as little-endian bytes");

namespace {

bool IsMemberOrFlags(std::span<const EnumTable::Entry> members, std::int64_t number)
{
    // Members 1, 2 and 4 collect into the mask 7, so 5 passes as 1 and 4 combined, while 8 has a
    // bit outside the mask and fails. Zero passes even without a member for it.
    std::int64_t flags = 0;
    bool onlyFlags = true;
    for (const EnumTable::Entry& member : members) {
        if (member.Value == number) {
            return true;
        }
        if (std::has_single_bit(static_cast<std::uint64_t>(member.Value))) {
            flags |= member.Value;
        } else if (member.Value == 3) {
            onlyFlags = false; // It counts 1, 2, 3.
        }
    }
    return number == 0 || (onlyFlags && (number & ~flags) == 0);
}

} // namespace

std::int64_t LoadInteger(const ValueType& type, const void* value)
{
    if (type.Kind == ValueKind::Enum) {
        return LoadInteger(*type.Element, value);
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, value, type.Size);
    // Shifting up and back down copies the sign bit into the upper bits: for a signed byte 0xFF
    // the shift is 56 and the result is -1. An unsigned byte skips this and gives 255.
    const std::size_t unusedBits = 64 - 8 * type.Size;
    return type.Kind == ValueKind::Signed ? static_cast<std::int64_t>(bits << unusedBits) >> unusedBits
                                          : static_cast<std::int64_t>(bits);
}

void StoreInteger(const ValueType& type, void* value, std::int64_t number)
{
    std::memcpy(value, &number, type.Size);
}

bool Fits(const ValueType& type, std::int64_t number)
{
    // Reads `number` back at the type's width to see whether anything is lost. For a signed byte,
    // 200 comes back as -56 and is refused.
    if (LoadInteger(type, &number) != number) {
        return false;
    }
    const auto members = EnumMembers(type);
    return members.empty() || IsMemberOrFlags(members, number);
}

std::span<const EnumTable::Entry> EnumMembers(const ValueType& type)
{
    // Registered names take precedence over `EnumNames`. The span points into the registry's
    // entry, so it must not be kept across another `Declare` of that type.
    if (const TypeInfo* registered = type.Kind == ValueKind::Enum ? TypeRegistry::Find(*type.Id) : nullptr) {
        return registered->EnumMembers;
    }
    return type.EnumNames == nullptr ? std::span<const EnumTable::Entry>() : type.EnumNames().Entries();
}

bool IsPlain(const ValueType& type)
{
    if (type.Kind == ValueKind::Record) {
        return TypeRegistry::Get(*type.Id).IsPlain;
    }
    // `Bool` and `Enum` are left out because some byte patterns are not values of them.
    return type.Kind == ValueKind::Signed || type.Kind == ValueKind::Unsigned || type.Kind == ValueKind::Float;
}

void* ElementAt(const ValueType& listType, const void* list, std::size_t index)
{
    // The elements must lie side by side, and `index` is not checked: index 2 with size 12 is 24
    // bytes past the first.
    return static_cast<std::byte*>(listType.Elements(const_cast<void*>(list))) + index * listType.Element->Size;
}

} // namespace engine::value
