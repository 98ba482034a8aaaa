#pragma once

#include "devtools/reflection/Value.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Xpron {

class Library;
class Type;

enum class Access
{
    Public,
    NonPublic, ///< Visible to derived types.
    Private,   ///< Visible to the declaring type only.
};

/// The members that a lookup may see.
enum class MemberSet
{
    Instance,        ///< Instance members declared by the type, and the non-private ones that it inherits.
    Static,          ///< Static members declared by the type, and the non-private static ones of its bases.
    PublicStatic,    ///< Public static members declared by the type.
    NonPublicStatic, ///< Non-public static members declared by the type.
};

struct Parameter
{
    std::string Name;
    const Type* ParameterType = nullptr;
    bool IsOut = false;
    bool IsByRef = false;         ///< Out parameters are by reference too.
    int GenericParameter = -1;    ///< The index of the method's type parameter that is its type; -1 for none.
    std::optional<Value> Default; ///< Its default value, when it has one.
};

/// Calls a member. `target` is null for a static member; values written to out parameters land in `arguments`.
using Invoker = std::function<Value(const Value& target, std::vector<Value>& arguments)>;

struct Method
{
    std::string Name;
    bool IsStatic = false;
    Access Visibility = Access::Public;
    std::vector<Parameter> Parameters;
    const Type* ReturnType = nullptr; ///< Null for a method without result.
    Invoker Invoke;
    const Type* DeclaringType = nullptr;
    /// An open generic method has type parameters; it is bound only to the instantiations registered for it.
    int GenericArity = 0;
    std::vector<std::pair<std::vector<const Type*>, std::shared_ptr<Method>>> Instantiations;

    bool IsOpenGeneric() const { return GenericArity > 0; }
    /// The instantiation for these type arguments, or null.
    const Method* Bind(std::span<const Type* const> typeArguments) const;
    /// Registers the closed method for these type arguments and returns it to be filled.
    Method& AddInstantiation(std::vector<const Type*> typeArguments);
};

struct Field
{
    std::string Name;
    bool IsStatic = false;
    Access Visibility = Access::Public;
    const Type* FieldType = nullptr;
    std::function<Value(const Value& target)> Get;
    std::function<void(const Value& target, const Value& value)> Set; ///< Fails for a value of the wrong type.
    const Type* DeclaringType = nullptr;
};

/// A property; one without a getter or setter cannot be read or written.
struct Property : Field
{};

struct Constructor
{
    std::vector<Parameter> Parameters;
    std::function<Value(std::vector<Value>& arguments)> Create;
};

/// One type of the evaluator's registry: its names, base, members and constructors, all listed in declaration order.
/// Types are registered explicitly (see Library); nothing is found at run time that was not registered.
/// Fill a type before any context evaluates with it; afterwards it is only read, from any thread.
class Type
{
public:
    Type(const Library& library, std::string nameSpace, std::string name, const Type* base);
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const std::string& Name() const { return m_Name; }
    const std::string& Namespace() const { return m_Namespace; }
    /// The namespace, a dot and the name; the name alone without a namespace.
    std::string FullName() const;
    const Type* Base() const { return m_Base; }
    const Library& Owner() const { return m_Library; }

    /// True for this type, its subclasses and the types that implement it as an interface.
    bool IsAssignableFrom(const Type* other) const;
    bool IsSubclassOf(const Type* other) const;

    /// For an array type, the type of its elements; else null.
    const Type* ElementType = nullptr;
    std::vector<const Type*> Interfaces;
    /// The string form of a value of this type; by default its full name.
    std::function<std::string(const Value&)> Format;

    Method& AddMethod(std::string name, std::vector<Parameter> parameters, const Type* returnType, Invoker invoke,
                      bool isStatic = false, Access visibility = Access::Public);
    Field& AddField(std::string name, const Type* fieldType, std::function<Value(const Value&)> get,
                    std::function<void(const Value&, const Value&)> set, bool isStatic = false,
                    Access visibility = Access::Public);
    Property& AddProperty(std::string name, const Type* propertyType, std::function<Value(const Value&)> get,
                          std::function<void(const Value&, const Value&)> set, bool isStatic = false,
                          Access visibility = Access::Public);
    Constructor& AddConstructor(std::vector<Parameter> parameters, std::function<Value(std::vector<Value>&)> create);

    /// The methods of that name visible in the set: the type's own in declaration order, then its bases'.
    std::vector<const Method*> MethodsNamed(std::string_view name, MemberSet set) const;
    const Field* FindField(std::string_view name, MemberSet set) const;
    const Property* FindProperty(std::string_view name, MemberSet set) const;
    const std::deque<Constructor>& Constructors() const { return m_Constructors; }

private:
    template <class Member>
    const Member* FindMember(const std::deque<Member> Type::* members, std::string_view name, MemberSet set) const;
    template <class Member>
    bool IsVisible(const Member& member, MemberSet set) const;

    const Library& m_Library;
    std::string m_Namespace;
    std::string m_Name;
    const Type* m_Base;
    std::deque<Method> m_Methods;
    std::deque<Field> m_Fields;
    std::deque<Property> m_Properties;
    std::deque<Constructor> m_Constructors;
};

} // namespace Xpron
