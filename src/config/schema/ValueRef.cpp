/*
 * Answers questions about a value through its type description, giving an empty result where a
 * question does not apply.
 */
#include "config/schema/ValueRef.h"

#include "base/text/Format.h"
#include "config/schema/VisitScalar.h"

namespace Cfg {

std::optional<int64_t> ValueRef::AsInteger() const
{
    std::optional<int64_t> number;
    VisitScalar(*this, [&]<class T>(const T& scalar) {
        // `bool` counts as integral in C++, so it is excluded by name.
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            number = scalar;
        }
    });
    return number;
}

std::string ValueRef::ToString() const
{
    // The visitor skips records and lists, so this initial text stays for them.
    std::string text(IsRecord() ? m_Type->Name : "");
    VisitScalar(*this, [&](const auto& scalar) { text = base::ToString(scalar); });
    return text;
}

ValueRef ValueRef::Field(std::string_view name) const
{
    // Scalars and lists have no `Fields`, so only an empty reference needs its own test.
    const FieldType* field = m_Type ? m_Type->FindField(name) : nullptr;
    return field ? Field(*field) : ValueRef();
}

size_t ValueRef::Size() const
{
    return IsList() ? m_Type->List.Size(m_Address) : 0;
}

ValueRef ValueRef::At(size_t index) const
{
    // `Size` is 0 for anything but a list, so the bounds check covers those too.
    return index < Size() ? ValueRef(m_Type->List.Element, m_Type->List.At(m_Address, index)) : ValueRef();
}

ValueRef ValueRef::Append() const
{
    return IsList() ? ValueRef(m_Type->List.Element, m_Type->List.Append(m_Address)) : ValueRef();
}

} // namespace Cfg
