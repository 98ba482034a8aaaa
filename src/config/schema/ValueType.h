#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "config/records/Range.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Cfg {

enum class ValueKind
{
    Bool,
    Byte,
    Int,
    Long,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    IntRange,
    LongRange,
    List,
    Record,
};

struct FieldType
{
    std::string_view Name;
    const ValueType* Type;
    void* (*Address)(void* record);
};

struct ListType
{
    const ValueType* Element;
    size_t (*Size)(void* list);
    void* (*At)(void* list, size_t index);
    void* (*Append)(void* list);
};

/// Describes a type that a config file can hold. There is one constant per type, so its address identifies the type.
struct ValueType
{
    /// Ignores case. Where a row repeats a field of its base, its own is found. Null if there is none.
    const FieldType* FindField(std::string_view name) const;

    ValueKind Kind;
    std::string_view Name;             ///< Of a record.
    std::span<const FieldType> Fields; ///< Of a record: in the order of the file, which starts with those of its base.
    ListType List;
};

namespace detail {

template <class T>
struct Described
{
    static constexpr const ValueType* kType = &T::kType;
};

template <ValueKind Kind>
struct DescribedScalar
{
    static constexpr ValueType kScalar{Kind};
    static constexpr const ValueType* kType = &kScalar;
};

// clang-format off
template <> struct Described<bool> : DescribedScalar<ValueKind::Bool> {};
template <> struct Described<uint8_t> : DescribedScalar<ValueKind::Byte> {};
template <> struct Described<int32_t> : DescribedScalar<ValueKind::Int> {};
template <> struct Described<int64_t> : DescribedScalar<ValueKind::Long> {};
template <> struct Described<float> : DescribedScalar<ValueKind::Float> {};
template <> struct Described<double> : DescribedScalar<ValueKind::Double> {};
template <> struct Described<std::string> : DescribedScalar<ValueKind::String> {};
template <> struct Described<Vector2> : DescribedScalar<ValueKind::Vector2> {};
template <> struct Described<Vector3> : DescribedScalar<ValueKind::Vector3> {};
template <> struct Described<Range<int32_t>> : DescribedScalar<ValueKind::IntRange> {};
template <> struct Described<Range<int64_t>> : DescribedScalar<ValueKind::LongRange> {};
// clang-format on

template <class T>
struct Described<std::vector<T>>
{
    static size_t Size(void* list) { return static_cast<std::vector<T>*>(list)->size(); }
    static void* At(void* list, size_t index) { return &(*static_cast<std::vector<T>*>(list))[index]; }
    static void* Append(void* list) { return &static_cast<std::vector<T>*>(list)->emplace_back(); }

    static constexpr ValueType kList{.Kind = ValueKind::List, .List = {Described<T>::kType, &Size, &At, &Append}};
    static constexpr const ValueType* kType = &kList;
};

template <class Record, auto Member>
void* AddressOf(void* record)
{
    return &(static_cast<Record*>(record)->*Member);
}

} // namespace detail

template <class T>
inline constexpr const ValueType* kTypeOf = detail::Described<T>::kType;

/// `Member` may belong to a base of `Record`.
template <class Record, auto Member>
consteval FieldType FieldOf(std::string_view name)
{
    using Type = std::remove_reference_t<decltype(std::declval<Record&>().*Member)>;
    return {name, kTypeOf<Type>, &detail::AddressOf<Record, Member>};
}

} // namespace Cfg
