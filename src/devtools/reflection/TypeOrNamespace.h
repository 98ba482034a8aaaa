#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Xpron {

class Type;

/// What an expression was found to name: a namespace, the types that it may denote in lookup order, and a member
/// still to be bound by a call.
struct TypeOrNamespace
{
    std::optional<std::string> Namespace;
    std::optional<std::vector<const Type*>> Types;
    std::optional<std::string> ToBindName;

    bool HasTypes() const { return Types && !Types->empty(); }
    /// "<Namespace: N>", "Unknown" without types, else the first type's full name.
    std::string ToString() const;
};

} // namespace Xpron
