#pragma once

#include "engine/reflect/ValueType.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

namespace engine {

/// A non-owning callable that is handed the address of a field's value.
class ValueVisitor
{
public:
    template <class Function>
        requires(!std::same_as<Function, ValueVisitor>)
    ValueVisitor(const Function& function)
        : m_Function(&function),
          m_Call([](const void* stored, void* value) { (*static_cast<const Function*>(stored))(value); })
    {}

    void operator()(void* value) const { m_Call(m_Function, value); }

private:
    const void* m_Function;
    void (*m_Call)(const void*, void*);
};

/// Reaches a value that lies behind a getter and a setter.
class PropertyAccess
{
public:
    virtual ~PropertyAccess() = default;
    virtual void View(const void* instance, ValueVisitor visit) const = 0;
    virtual void Edit(void* instance, ValueVisitor visit) const = 0;
};

/// One row of a type's field table. `instance` is the address of an object of the type that declares the field.
struct FieldInfo
{
    std::string_view Name;
    const ValueType* Type = nullptr;
    std::ptrdiff_t Offset = 0;
    std::shared_ptr<const PropertyAccess> Property; ///< None for a data member.

    /// Shows the value to `visit`, which must not change it.
    void View(const void* instance, ValueVisitor visit) const;
    /// Lets `visit` change the value.
    void Edit(void* instance, ValueVisitor visit) const;
};

} // namespace engine
