/*
 * Looks up classes and fields in the type registry. FindChildTypes only supplies a condition, and
 * FindTypesInAssemblies filters the registry's list by it. FindFieldValue starts from a live
 * object and goes through its registered type to its fields.
 */
#include "core/values/AssemblyUtils.h"

#include "base/text/Strings.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/TypeRegistry.h"

namespace QEL::AssemblyUtils {

bool CheckClassExist(std::string_view className)
{
    return TypeRegistry::Find(className) != nullptr;
}

std::vector<const TypeInfo*> FindTypesInAssemblies(const std::function<bool(const TypeInfo&)>& typeCondition)
{
    std::vector<const TypeInfo*> types = TypeRegistry::All();
    std::erase_if(types, [&](const TypeInfo* type) { return !typeCondition(*type); });
    return types;
}

std::vector<const TypeInfo*> FindChildTypes(const std::type_info& baseType)
{
    // The base itself is left out, and so is a type without CreateObject, which
    // GetChildTypeObjectList calls without a test.
    return FindTypesInAssemblies(
        [&](const TypeInfo& type) { return type.CreateObject && *type.Id != baseType && type.IsA(baseType); });
}

std::optional<Data> FindFieldValue(const Object& instance, std::string_view fieldName)
{
    const TypeInfo* type = TypeRegistry::Find(typeid(instance));
    if (!type) {
        return std::nullopt;
    }
    std::optional<Data> value;
    // The cast to void* yields the start of the complete object, in step with typeid, which looked
    // up its dynamic type.
    for (const auto& field : type->AllFields(const_cast<void*>(dynamic_cast<const void*>(&instance)))) {
        if (EqualsIgnoreCase(field.Info->Name, fieldName)) {
            field.Info->View(field.Instance, [&](void* stored) { value = WriteValue(*field.Info->Type, stored); });
        }
    }
    return value;
}

} // namespace QEL::AssemblyUtils
