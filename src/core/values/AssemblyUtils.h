#pragma once

#include "core/Fwd.h"
#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

/// Searches through the registered types. The client is one program, so there is one registry and no module to name.
namespace QEL::AssemblyUtils {

/// By the name under which the class was registered.
bool CheckClassExist(std::string_view className);

/// In the order of registration.
std::vector<const TypeInfo*> FindTypesInAssemblies(const std::function<bool(const TypeInfo&)>& typeCondition);

/// The classes that derive from `baseType` and can be made.
std::vector<const TypeInfo*> FindChildTypes(const std::type_info& baseType);

/// A new object of each registered class that derives from T.
template <class T>
std::vector<Ptr<T>> GetChildTypeObjectList()
{
    std::vector<Ptr<T>> objects;
    for (const TypeInfo* type : FindChildTypes(typeid(T))) {
        objects.push_back(type->CreateObject().template As<T>());
    }
    return objects;
}

/// A new object of the first such class that is not excluded, or none.
template <class T>
Ptr<T> GetNewInstanceOfInterface(const std::vector<const std::type_info*>& typesToExclude = {})
{
    for (const TypeInfo* type : FindChildTypes(typeid(T))) {
        if (std::ranges::find(typesToExclude, type->Id) == typesToExclude.end()) {
            return type->CreateObject().template As<T>();
        }
    }
    return nullptr;
}

/// The value of a registered field, inherited ones included. The name may be in any case.
std::optional<Data> FindFieldValue(const Object& instance, std::string_view fieldName);

} // namespace QEL::AssemblyUtils
