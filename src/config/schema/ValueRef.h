#pragma once

#include "config/schema/ValueType.h"

#include <optional>

namespace Cfg {

/// Points at a row, or at anything inside one, together with its type. It owns nothing.
///
/// A question that has no answer gives an empty reference, which may be asked further:
///
///     row->AsValue().Field("cost").At(1).Field("val").ToString()
class ValueRef
{
public:
    ValueRef() = default;

    template <class T>
    static ValueRef To(T& value)
    {
        return {kTypeOf<T>, &value};
    }

    explicit operator bool() const { return m_Type != nullptr; }
    /// The reference must not be empty.
    const ValueType& Type() const { return *m_Type; }

    /// Null unless the value is of exactly this type.
    template <class T>
    T* As() const
    {
        return m_Type == kTypeOf<T> ? static_cast<T*>(m_Address) : nullptr;
    }
    /// Of a byte, an int or a long.
    std::optional<int64_t> AsInteger() const;
    /// The plain text of a number, text, vector or range; the name of a record's class; else empty.
    std::string ToString() const;

    bool IsRecord() const { return m_Type && m_Type->Kind == ValueKind::Record; }
    /// Ignores case.
    ValueRef Field(std::string_view name) const;
    /// `field` must be one of this record's.
    ValueRef Field(const FieldType& field) const { return {field.Type, field.Address(m_Address)}; }

    bool IsList() const { return m_Type && m_Type->Kind == ValueKind::List; }
    size_t Size() const;
    ValueRef At(size_t index) const;
    /// Adds an element of the default value, which ends the references to the others.
    ValueRef Append() const;

private:
    ValueRef(const ValueType* type, void* address) : m_Type(type), m_Address(address) {}

    const ValueType* m_Type = nullptr;
    void* m_Address = nullptr;
};

} // namespace Cfg
