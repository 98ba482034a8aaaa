#include "devtools/reflection/Type.h"

#include <algorithm>

namespace Xpron {

const Method* Method::Bind(std::span<const Type* const> typeArguments) const
{
    for (const auto& [arguments, method] : Instantiations) {
        if (std::ranges::equal(arguments, typeArguments)) {
            return method.get();
        }
    }
    return nullptr;
}

Method& Method::AddInstantiation(std::vector<const Type*> typeArguments)
{
    auto method = std::make_shared<Method>();
    method->Name = Name;
    method->IsStatic = IsStatic;
    method->Visibility = Visibility;
    method->DeclaringType = DeclaringType;
    Method& closed = *method;
    Instantiations.emplace_back(std::move(typeArguments), std::move(method));
    return closed;
}

Type::Type(const Library& library, std::string nameSpace, std::string name, const Type* base)
    : m_Library(library), m_Namespace(std::move(nameSpace)), m_Name(std::move(name)), m_Base(base)
{}

std::string Type::FullName() const
{
    return m_Namespace.empty() ? m_Name : m_Namespace + "." + m_Name;
}

bool Type::IsSubclassOf(const Type* other) const
{
    for (const Type* type = m_Base; type; type = type->m_Base) {
        if (type == other) {
            return true;
        }
    }
    return false;
}

bool Type::IsAssignableFrom(const Type* other) const
{
    for (const Type* type = other; type; type = type->m_Base) {
        if (type == this || std::ranges::find(type->Interfaces, this) != type->Interfaces.end()) {
            return true;
        }
    }
    return false;
}

Method& Type::AddMethod(std::string name, std::vector<Parameter> parameters, const Type* returnType, Invoker invoke,
                        bool isStatic, Access visibility)
{
    return m_Methods.emplace_back(Method{.Name = std::move(name),
                                         .IsStatic = isStatic,
                                         .Visibility = visibility,
                                         .Parameters = std::move(parameters),
                                         .ReturnType = returnType,
                                         .Invoke = std::move(invoke),
                                         .DeclaringType = this});
}

Field& Type::AddField(std::string name, const Type* fieldType, std::function<Value(const Value&)> get,
                      std::function<void(const Value&, const Value&)> set, bool isStatic, Access visibility)
{
    return m_Fields.emplace_back(Field{.Name = std::move(name),
                                       .IsStatic = isStatic,
                                       .Visibility = visibility,
                                       .FieldType = fieldType,
                                       .Get = std::move(get),
                                       .Set = std::move(set),
                                       .DeclaringType = this});
}

Property& Type::AddProperty(std::string name, const Type* propertyType, std::function<Value(const Value&)> get,
                            std::function<void(const Value&, const Value&)> set, bool isStatic, Access visibility)
{
    Property& property = m_Properties.emplace_back();
    static_cast<Field&>(property) = Field{.Name = std::move(name),
                                          .IsStatic = isStatic,
                                          .Visibility = visibility,
                                          .FieldType = propertyType,
                                          .Get = std::move(get),
                                          .Set = std::move(set),
                                          .DeclaringType = this};
    return property;
}

Constructor& Type::AddConstructor(std::vector<Parameter> parameters, std::function<Value(std::vector<Value>&)> create)
{
    return m_Constructors.emplace_back(Constructor{std::move(parameters), std::move(create)});
}

template <class Member>
bool Type::IsVisible(const Member& member, MemberSet set) const
{
    const bool declared = member.DeclaringType == this;
    switch (set) {
    case MemberSet::Instance:
        return !member.IsStatic && (declared || member.Visibility != Access::Private);
    case MemberSet::Static:
        return member.IsStatic && (declared || member.Visibility != Access::Private);
    case MemberSet::PublicStatic:
        return member.IsStatic && declared && member.Visibility == Access::Public;
    case MemberSet::NonPublicStatic:
        return member.IsStatic && declared && member.Visibility != Access::Public;
    }
    return false;
}

std::vector<const Method*> Type::MethodsNamed(std::string_view name, MemberSet set) const
{
    std::vector<const Method*> methods;
    const bool ownOnly = set == MemberSet::PublicStatic || set == MemberSet::NonPublicStatic;
    for (const Type* type = this; type; type = ownOnly ? nullptr : type->m_Base) {
        for (const Method& method : type->m_Methods) {
            if (method.Name == name && IsVisible(method, set)) {
                methods.push_back(&method);
            }
        }
    }
    return methods;
}

template <class Member>
const Member* Type::FindMember(const std::deque<Member> Type::* members, std::string_view name, MemberSet set) const
{
    const bool ownOnly = set == MemberSet::PublicStatic || set == MemberSet::NonPublicStatic;
    for (const Type* type = this; type; type = ownOnly ? nullptr : type->m_Base) {
        for (const Member& member : type->*members) {
            if (member.Name == name && IsVisible(member, set)) {
                return &member;
            }
        }
    }
    return nullptr;
}

const Field* Type::FindField(std::string_view name, MemberSet set) const
{
    return FindMember(&Type::m_Fields, name, set);
}

const Property* Type::FindProperty(std::string_view name, MemberSet set) const
{
    return FindMember(&Type::m_Properties, name, set);
}

} // namespace Xpron
