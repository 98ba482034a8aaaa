#pragma once

#include "devtools/reflection/Type.h"

#include <span>
#include <string>

namespace Xpron {

/// Reading and writing a field or property by name, and the registered name of a closed generic type.
class ReflectionUtilities
{
public:
    /// Reads the member on the instance's run-time type; reading prefers the field. False when neither exists.
    static bool TryGetMemberValue(const Value& instance, std::string_view memberName, Value& value);
    /// Reads the member on `type`, on the instance or, when it is null, statically.
    static bool TryGetMemberValue(const Type* type, std::string_view name, Value& value, const Value& instance);

    /// Writes the member; writing prefers the property. False when neither exists, and nothing is written.
    static bool SetValue(const Value& instance, std::string_view name, const Value& value);
    static bool SetValue(const Type* type, std::string_view name, const Value& value, const Value& instance);

    static Value GetValue(const Value& instance, std::string_view name);

    /// "name`N[Full1,Full2]", as List`1[Core.Int32].
    static std::string FormatGenericTypeName(std::string_view name, std::span<const Type* const> genericArgumentTypes);
};

} // namespace Xpron
