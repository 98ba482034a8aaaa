#pragma once

#include "engine/reflect/ValueType.h"

#include <cstddef>
#include <cstdint>
#include <span>

/// Small operations on type-erased values, shared by reading, writing and cloning.
namespace engine::value {

/// The value of an integer or an enumeration. A 64-bit unsigned one keeps its bits.
std::int64_t LoadInteger(const ValueType& type, const void* value);
/// Keeps the low bytes of `number`; see `Fits`.
void StoreInteger(const ValueType& type, void* value, std::int64_t number);
/// Whether an integer can hold `number`, or an enumeration has it as a member or as a combination of flags.
bool Fits(const ValueType& type, std::int64_t number);

/// Empty for an enumeration without names, and for any other type.
std::span<const EnumTable::Entry> EnumMembers(const ValueType& type);

/// Whether every pattern of bytes is a value of the type, so that a list of them can be copied in one piece.
bool IsPlain(const ValueType& type);

void* ElementAt(const ValueType& listType, const void* list, std::size_t index);

/// Calls `visit(key, value)` for each entry of a map.
template <class Visit>
void ForEachEntry(const ValueType& mapType, const void* map, Visit visit)
{
    mapType.ForEach(map, &visit, [](void* context, const void* key, const void* entry) {
        (*static_cast<Visit*>(context))(key, entry);
    });
}

} // namespace engine::value
