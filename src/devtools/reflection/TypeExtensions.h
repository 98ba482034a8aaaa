#pragma once

#include "devtools/reflection/Type.h"

#include <span>
#include <string>
#include <vector>

namespace Xpron {

/// Method lookup with the evaluator's overload rule (the first applicable method in declaration order wins, with no
/// ranking and no numeric conversion), invocation with default arguments, and member lookup.
class TypeExtensions
{
public:
    /// The run-time type of each argument; null for a null argument.
    static std::vector<const Type*> GetTypes(std::span<const Value> arguments);

    static std::vector<const Method*> GetMethods(const Type* type, std::string_view name, MemberSet set);
    /// Those of the named methods that are open generic or not, as asked, and accept the argument types.
    static std::vector<const Method*> GetMethods(const Type* type, std::string_view name, MemberSet set,
                                                 std::span<const Type* const> argumentTypes, bool generic);
    static const Method* GetMethod(const Type* type, std::string_view name, MemberSet set,
                                   std::span<const Value> arguments);
    /// The first open generic candidate with as many type parameters as given, bound to them.
    static const Method* GetGenericMethod(const Type* type, std::string_view name, MemberSet set,
                                          std::span<const Type* const> genericArgumentTypes,
                                          std::span<const Type* const> argumentTypes);

    static bool MatchArgumentAndParameterTypes(const Method& method, std::span<const Type* const> argumentTypes);
    /// A null argument fits anything; otherwise the parameter's type must be the argument's or one it is assigned to.
    static bool CanChangeType(const Type* argumentType, const Type* parameterType);

    /// Invokes the method. When completing, missing arguments take the parameters' defaults (null without one), and
    /// `arguments` is replaced by the completed array. An error inside the member arrives as an invocation error.
    static Value Invoke(const Method& method, const Value& target, std::vector<Value>& arguments,
                        bool completingDefaultArguments);

    /// "name(Type1, Type2)", with "null" for a null argument.
    static std::string FormatMethodName(std::string_view name, std::span<const Value> arguments);

    struct Member
    {
        const Property* PropertyInfo = nullptr;
        const Field* FieldInfo = nullptr;
    };
    /// The field and the property of that name, in the instance set or, without an instance, the static set.
    static Member GetPropertyOrField(const Type* type, std::string_view name, bool instance);
};

} // namespace Xpron
