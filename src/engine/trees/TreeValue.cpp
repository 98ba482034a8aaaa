/*
 * Converts between content data, the boxed value and the types that nodes ask for. Numbers are
 * held as int64_t or double and bools as bool, and these convert to each other; other types must
 * match exactly. Assign keeps the type of a filled box, so a variable's declaration governs later
 * writes.
 */
#include "engine/trees/TreeValue.h"

#include "base/math/Vector3.h"
#include "engine/reflect/Data.h"

#include <stdexcept>

namespace engine {
namespace {

TreeValue VectorFrom(const Data::List& list)
{
    const auto at = [&list](std::size_t index) { return static_cast<float>(list[index].AsFloat()); };
    if (list.size() == 2) {
        return Vector2(at(0), at(1));
    }
    if (list.size() == 3) {
        return Vector3(at(0), at(1), at(2));
    }
    throw DataError("a vector has two or three numbers");
}

} // namespace

TreeValue TreeValue::FromData(const Data& data)
{
    switch (data.GetKind()) {
    case Data::Kind::Null:
        return {};
    case Data::Kind::Bool:
        return data.AsBool();
    // The kind written in content decides the type: an Integer gives a whole-number variable, and
    // a fraction assigned later is converted to int64_t.
    case Data::Kind::Integer:
        return data.AsInteger();
    case Data::Kind::Float:
        return data.AsFloat();
    case Data::Kind::Text:
        return data.AsText();
    // Other kinds are read as a list, which must have two or three elements.
    default:
        return VectorFrom(data.AsList());
    }
}

void TreeValue::Assign(const TreeValue& other)
{
    const std::type_info& type = m_Value.type();
    if (type == typeid(bool)) {
        // An integer 2 assigned to a bool box is stored as true, and an empty box as false; the
        // number branches store 0 for an empty one.
        m_Value = other.As<bool>();
    } else if (type == typeid(std::int64_t)) {
        m_Value = other.As<std::int64_t>();
    } else if (type == typeid(double)) {
        m_Value = other.As<double>();
    } else {
        // A box without a value takes any type. An empty value skips the check as well and leaves
        // a text, vector or object box empty.
        if (!IsEmpty() && !other.IsEmpty()) {
            other.RequireType(type);
        }
        m_Value = other.m_Value;
    }
}

void TreeValue::RequireType(const std::type_info& type) const
{
    // No conversion is tried here. Objects of different classes still match, since the
    // constructors for Ptr and Ref box them as Ref<Object>.
    if (m_Value.type() != type) {
        throw std::invalid_argument("a tree variable holds a value of another type");
    }
}

std::int64_t TreeValue::AsInteger() const
{
    // A whole number first: it is what an integer is held as nearly always, and each cast that misses compares types.
    if (const auto* whole = std::any_cast<std::int64_t>(&m_Value)) {
        return *whole;
    }
    if (const auto* flag = std::any_cast<bool>(&m_Value)) {
        return *flag ? 1 : 0;
    }
    if (const auto* number = std::any_cast<double>(&m_Value)) {
        return ToInt64(*number);
    }
    // Reached only when the box holds none of the three types, so this call throws.
    return Exactly<std::int64_t>();
}

double TreeValue::AsFloat() const
{
    const auto* number = std::any_cast<double>(&m_Value);
    // Bools and integers go through AsInteger, so true gives 1.0 and a text throws there. Integers
    // beyond 2^53 may be rounded.
    return number ? *number : static_cast<double>(AsInteger());
}

} // namespace engine
