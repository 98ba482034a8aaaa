#pragma once

#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "base/text/EnumNames.h"
#include "engine/Fwd.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Data;

enum class ValueKind
{
    Bool,
    Signed,
    Unsigned,
    Float,
    Enum,
    Text,
    Any,       ///< A `Data` tree, kept as it was written.
    Record,    ///< A registered value type, the maths types among them.
    List,      ///< `std::vector` or `std::array`.
    Optional,  ///< `std::optional`.
    Map,       ///< Any map keyed by text, an integer or an enumeration.
    Owner,     ///< `Ptr<T>`: a shared asset, or an object that belongs to its holder.
    Reference, ///< `Ref<T>`: a node or a component.
};

/// The C++ type of a field with the type erased: enough to read, write and copy a value given only its address.
/// Instances are constants, one per type (`kValueType<T>`), so describing a field generates next to no code.
struct ValueType
{
    using EntryVisitor = void (*)(void* context, const void* key, const void* value);

    ValueKind Kind;
    std::size_t Size;
    const std::type_info* Id = nullptr; ///< Of the enumeration, the record or the class pointed to.
    const ValueType* Element = nullptr; ///< Of a list, an optional or a map; an enumeration's integer.
    const ValueType* Key = nullptr;
    const EnumTable& (*EnumNames)() = nullptr; ///< Of an enumeration with `ENUM_NAMES`.

    // A list, or an optional seen as a list of at most one. Elements are contiguous.
    std::size_t (*Count)(const void* list) = nullptr;
    void* (*Elements)(void* list) = nullptr;
    void (*Reset)(void* list, std::size_t count) = nullptr; ///< Leaves `count` default elements; also empties a map.
    std::size_t FixedCount = 0;                             ///< The length of an array.

    void* (*Insert)(void* map, const void* key) = nullptr;
    void (*ForEach)(const void* map, void* context, EntryVisitor visit) = nullptr;

    Object* (*GetObject)(const void* pointer) = nullptr;
    void (*SetObject)(void* pointer, Object* object) = nullptr; ///< An object of another class leaves it empty.
};

namespace detail {

template <class T>
struct Describe;

} // namespace detail

template <class T>
inline constexpr ValueType kValueType = detail::Describe<T>::Type();

namespace detail {

template <class T>
concept MapLike = requires { typename T::mapped_type; };

template <class T>
struct Describe
{
    static constexpr ValueType Type()
    {
        if constexpr (std::same_as<T, bool>) {
            return {ValueKind::Bool, sizeof(T)};
        } else if constexpr (std::is_integral_v<T>) {
            return {std::is_signed_v<T> ? ValueKind::Signed : ValueKind::Unsigned, sizeof(T)};
        } else if constexpr (std::is_floating_point_v<T>) {
            return {ValueKind::Float, sizeof(T)};
        } else if constexpr (std::is_enum_v<T>) {
            ValueType type{ValueKind::Enum, sizeof(T), &typeid(T), &kValueType<std::underlying_type_t<T>>};
            if constexpr (NamedEnum<T>) {
                type.EnumNames = []() -> const EnumTable& { return EnumTableOf(T{}); };
            }
            return type;
        } else if constexpr (std::same_as<T, std::string>) {
            return {ValueKind::Text, sizeof(T)};
        } else if constexpr (std::same_as<T, Data>) {
            return {ValueKind::Any, sizeof(T)};
        } else {
            static_assert(std::is_class_v<T>, "a field cannot be a raw pointer or a built-in array");
            return {ValueKind::Record, sizeof(T), &typeid(T)};
        }
    }
};

template <class T>
struct Describe<std::vector<T>>
{
    static_assert(!std::same_as<T, bool>, "std::vector<bool> has no addressable elements; use std::uint8_t");
    using List = std::vector<T>;

    static constexpr ValueType Type()
    {
        ValueType type{ValueKind::List, sizeof(List), nullptr, &kValueType<T>};
        type.Count = [](const void* list) { return static_cast<const List*>(list)->size(); };
        type.Elements = [](void* list) -> void* { return static_cast<List*>(list)->data(); };
        type.Reset = [](void* list, std::size_t count) { *static_cast<List*>(list) = List(count); };
        return type;
    }
};

template <class T, std::size_t Length>
struct Describe<std::array<T, Length>>
{
    using List = std::array<T, Length>;

    static constexpr ValueType Type()
    {
        ValueType type{ValueKind::List, sizeof(List), nullptr, &kValueType<T>};
        type.Count = [](const void*) { return Length; };
        type.Elements = [](void* list) -> void* { return static_cast<List*>(list)->data(); };
        type.Reset = [](void* list, std::size_t) { *static_cast<List*>(list) = List{}; };
        type.FixedCount = Length;
        return type;
    }
};

template <class T>
struct Describe<std::optional<T>>
{
    using Optional = std::optional<T>;

    static constexpr ValueType Type()
    {
        ValueType type{ValueKind::Optional, sizeof(Optional), nullptr, &kValueType<T>};
        type.Count = [](const void* value) -> std::size_t { return static_cast<const Optional*>(value)->has_value(); };
        type.Elements = [](void* value) -> void* { return &**static_cast<Optional*>(value); };
        type.Reset = [](void* value, std::size_t count) {
            *static_cast<Optional*>(value) = count == 0 ? Optional() : Optional(std::in_place);
        };
        return type;
    }
};

template <MapLike Map>
struct Describe<Map>
{
    using Key = typename Map::key_type;
    static_assert(std::same_as<Key, std::string> || std::is_integral_v<Key> || std::is_enum_v<Key>);

    static constexpr ValueType Type()
    {
        ValueType type{ValueKind::Map, sizeof(Map), nullptr, &kValueType<typename Map::mapped_type>, &kValueType<Key>};
        type.Reset = [](void* map, std::size_t) { *static_cast<Map*>(map) = Map(); };
        type.Insert = [](void* map, const void* key) -> void* {
            return &(*static_cast<Map*>(map))[*static_cast<const Key*>(key)];
        };
        type.ForEach = [](const void* map, void* context, ValueType::EntryVisitor visit) {
            for (const auto& entry : *static_cast<const Map*>(map)) {
                visit(context, &entry.first, &entry.second);
            }
        };
        return type;
    }
};

template <class Pointer, class T>
constexpr ValueType PointerType(ValueKind kind)
{
    static_assert(std::derived_from<T, Object>, "include the class that this field points to");
    ValueType type{kind, sizeof(Pointer), &typeid(T)};
    type.GetObject = [](const void* pointer) -> Object* {
        return const_cast<std::remove_const_t<T>*>(static_cast<const Pointer*>(pointer)->Get());
    };
    type.SetObject = [](void* pointer, Object* object) {
        *static_cast<Pointer*>(pointer) = Pointer(dynamic_cast<T*>(object));
    };
    return type;
}

template <class T>
struct Describe<Ptr<T>>
{
    static constexpr ValueType Type() { return PointerType<Ptr<T>, T>(ValueKind::Owner); }
};

template <class T>
struct Describe<Ref<T>>
{
    static constexpr ValueType Type() { return PointerType<Ref<T>, T>(ValueKind::Reference); }
};

} // namespace detail

} // namespace engine
