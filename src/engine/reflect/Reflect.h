#pragma once

#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include <bit>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

void AddField(TypeInfo& type, std::string_view name, const ValueType& valueType, std::ptrdiff_t offset);
void AddProperty(TypeInfo& type, std::string_view name, const ValueType& valueType, const PropertyAccess* owned);

template <class T, class Value, class Getter, class Setter>
class Accessors final : public PropertyAccess
{
public:
    Accessors(Getter get, Setter set) : m_Get(get), m_Set(set) {}

    void View(const void* instance, ValueVisitor visit) const override
    {
        const Value& value = std::invoke(m_Get, *static_cast<const T*>(instance));
        visit(const_cast<Value*>(&value));
    }

    void Edit(void* instance, ValueVisitor visit) const override
    {
        Value value = std::invoke(m_Get, *static_cast<const T*>(instance));
        visit(&value);
        std::invoke(m_Set, *static_cast<T*>(instance), std::move(value));
    }

private:
    Getter m_Get;
    Setter m_Set;
};

template <class Argument>
Argument ArgumentFrom(const Data& data)
{
    if (data.IsNull()) {
        return Argument{};
    }
    if constexpr (std::same_as<Argument, bool>) {
        return data.AsBool();
    } else if constexpr (std::is_floating_point_v<Argument>) {
        return static_cast<Argument>(data.AsFloat());
    } else if constexpr (std::is_integral_v<Argument> || std::is_enum_v<Argument>) {
        return static_cast<Argument>(data.AsInteger());
    } else {
        return Argument(data.AsText());
    }
}

} // namespace detail

/// Fills the field table of `T`; see `Reflect`. Names must be string literals.
template <class T>
class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& type) : m_Type(type) {}

    /// A data member that content may set and a clone receives. `ValueKind` lists the types that it may have.
    template <class Value, class Owner>
    TypeBuilder& Field(std::string_view name, Value Owner::* member)
    {
        static_assert(!std::is_function_v<Value>, "use Property for a getter and a setter");
        // A pointer to a data member is its offset on this ABI, which spares every field accessors of its own.
        const auto offset = std::bit_cast<std::ptrdiff_t>(static_cast<Value T::*>(member));
        detail::AddField(m_Type, name, kValueType<Value>, offset);
        return *this;
    }

    /// A value behind a getter and a setter (member functions or lambdas). The setter runs before the object wakes.
    template <class Getter, class Setter>
    TypeBuilder& Property(std::string_view name, Getter get, Setter set)
    {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        detail::AddProperty(m_Type, name, kValueType<Value>, new detail::Accessors<T, Value, Getter, Setter>(get, set));
        return *this;
    }

    /// A method that clip events and handlers set in content may call by name.
    template <class Result, class Owner, class... Argument>
        requires(sizeof...(Argument) <= 1)
    TypeBuilder& Method(std::string_view name, Result (Owner::*method)(Argument...))
    {
        m_Type.Methods.push_back({name, [method](void* instance, [[maybe_unused]] const Data& argument) {
                                      static_cast<void>((static_cast<T*>(instance)->*method)(
                                          detail::ArgumentFrom<std::remove_cvref_t<Argument>>(argument)...));
                                  }});
        return *this;
    }

    /// A component that the node gets first, if it has none.
    template <class Required>
    TypeBuilder& Requires()
    {
        m_Type.RequiredIds.push_back(&typeid(Required));
        return *this;
    }

    /// A rule for the baker: `findFault(const T&)` gives what is wrong with a value, or an empty text. It is reported
    /// with file and line. References to assets and nodes are still empty when it runs.
    template <class Function>
    TypeBuilder& Check(Function findFault)
    {
        m_Type.FindFault = [findFault](const void* instance) -> std::string {
            return std::invoke(findFault, *static_cast<const T*>(instance));
        };
        return *this;
    }

    /// Declares a record of numbers alone, without padding: lists of it are stored and copied in one piece.
    TypeBuilder& Plain()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_Type.IsPlain = true;
        return *this;
    }

private:
    TypeInfo& m_Type;
};

/// Registers a class or a record under the name that content uses for it:
///
///     Reflect<Spinner, Component>("Spinner").Field("Speed", &Spinner::Speed).Field("Target", &Spinner::m_Target);
///
/// A class with private fields does this in a `static void RegisterType()` of its own. The order of registration is
/// free, and registering a type again is harmless.
template <class T, class Base = void>
TypeBuilder<T> Reflect(std::string_view name)
{
    TypeInfo& type = TypeRegistry::Declare(name, typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        type.BaseId = &typeid(Base);
        type.ToBase = [](void* instance) -> void* { return static_cast<Base*>(static_cast<T*>(instance)); };
    }
    if constexpr (std::derived_from<T, Object>) {
        type.IsClassOf = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    }
    if constexpr (!std::is_default_constructible_v<T>) {
        // It only lends its fields to the types that derive from it.
    } else if constexpr (std::derived_from<T, Object>) {
        type.CreateObject = []() -> Ptr<Object> { return New<T>(); };
    } else {
        type.WithRecord = [](ValueVisitor visit) {
            T record{};
            visit(&record);
        };
    }
    return TypeBuilder<T>(type);
}

/// Gives names to an enumeration that has no `ENUM_NAMES`: `ReflectEnum<Wrap>("Wrap", {{"Clamp", Wrap::Clamp}})`.
template <class Enum>
void ReflectEnum(std::string_view name, std::initializer_list<std::pair<std::string_view, Enum>> members)
{
    TypeInfo& type = TypeRegistry::Declare(name, typeid(Enum));
    for (const auto& [memberName, value] : members) {
        type.EnumMembers.push_back({memberName, static_cast<std::int64_t>(value)});
    }
}

} // namespace engine
