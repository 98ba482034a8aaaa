/*
 * Answers questions about a type by walking its chain of bases. Each step up looks the base up in
 * the registry and, where an instance is involved, converts its address with `ToBase`, so a result
 * pairs a member with the address it applies to. A base that is not registered ends the walk.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {

template <class Member>
TypeInfo::Bound<Member> FindMember(const TypeInfo& type, std::vector<Member> TypeInfo::* table, std::string_view name,
                                   void* instance)
{
    // The type's own table is searched first, so a member hides one of the same name in a base.
    const auto found = std::ranges::find(type.*table, name, &Member::Name);
    if (found != (type.*table).end()) {
        return {&*found, instance};
    }
    const TypeInfo* base = type.Base();
    return base == nullptr ? TypeInfo::Bound<Member>{} : FindMember(*base, table, name, type.ToBase(instance));
}

} // namespace

const TypeInfo* TypeInfo::Base() const
{
    return BaseId == nullptr ? nullptr : TypeRegistry::Find(*BaseId);
}

bool TypeInfo::IsA(const std::type_info& id) const
{
    // The last two tests need no registered base: a direct base matches by its id alone, and
    // `IsClassOf` is set just for classes derived from `Object`.
    if (*Id == id || (BaseId != nullptr && *BaseId == id) || (id == typeid(Object) && IsClassOf != nullptr)) {
        return true;
    }
    const TypeInfo* base = Base();
    return base != nullptr && base->IsA(id);
}

TypeInfo::Bound<FieldInfo> TypeInfo::FindField(std::string_view name, void* instance) const
{
    return FindMember(*this, &TypeInfo::Fields, name, instance);
}

TypeInfo::Bound<MethodInfo> TypeInfo::FindMethod(std::string_view name, void* instance) const
{
    return FindMember(*this, &TypeInfo::Methods, name, instance);
}

std::vector<TypeInfo::Bound<FieldInfo>> TypeInfo::AllFields(void* instance) const
{
    const TypeInfo* base = Base();
    auto fields = base == nullptr ? std::vector<Bound<FieldInfo>>() : base->AllFields(ToBase(instance));
    for (const FieldInfo& field : Fields) {
        fields.push_back({&field, instance});
    }
    return fields;
}

std::vector<const TypeInfo*> TypeInfo::RequiredComponents() const
{
    const TypeInfo* base = Base();
    // A component that both a base and this type require appears twice in the result.
    auto required = base == nullptr ? std::vector<const TypeInfo*>() : base->RequiredComponents();
    for (const std::type_info* id : RequiredIds) {
        required.push_back(&TypeRegistry::Get(*id));
    }
    return required;
}

} // namespace engine
