/*
 * Holds the descriptions of registered types and finds them by name or by type id. `Declare`
 * creates or resets an entry, which the `Reflect` builder then fills; `Call` and `CreateObject`
 * use the function pointers and tables stored there. Lookups by `Find` report an unknown type as
 * null, while `Get` throws.
 */
#include "engine/reflect/TypeRegistry.h"

#include "base/object/Immortal.h"
#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

struct Tables
{
    // Both maps point into this container. A deque does not move its elements when it grows at the
    // end, so those pointers stay valid; a vector would break them.
    std::deque<TypeInfo> Types;
    std::unordered_map<std::string, TypeInfo*> ByName;
    // Keyed by address: a program holds one type_info per type, and hashing its name would slow every clone down.
    std::unordered_map<const std::type_info*, TypeInfo*> ById;
};

Tables& TheTables()
{
    return Immortal<Tables>();
}

} // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    const auto found = TheTables().ByName.find(std::string(name));
    return found == TheTables().ByName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& id)
{
    const auto found = TheTables().ById.find(&id);
    return found == TheTables().ById.end() ? nullptr : found->second;
}

const TypeInfo& TypeRegistry::Get(const std::type_info& id)
{
    const TypeInfo* type = Find(id);
    if (type == nullptr) {
        throw DataError("the type " + NameOf(id) + " is not registered");
    }
    return *type;
}

std::string TypeRegistry::NameOf(const std::type_info& id)
{
    if (const TypeInfo* type = Find(id)) {
        return type->Name;
    }
    // `__cxa_demangle` returns memory from `malloc`, hence `std::free` as the deleter. It gives
    // null on failure, and the raw name is used then.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(id.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : id.name();
}

std::vector<const TypeInfo*> TypeRegistry::All()
{
    std::vector<const TypeInfo*> types;
    for (const TypeInfo& type : TheTables().Types) {
        types.push_back(&type);
    }
    return types;
}

bool TypeRegistry::Call(Object& object, std::string_view method, const Data& argument)
{
    const TypeInfo* type = Find(typeid(object));
    if (type == nullptr) {
        return false;
    }
    // `typeid` chose the description of the most derived class, so the instance must be the start
    // of the complete object too; `FindMethod` adjusts it for a base's method.
    const auto bound = type->FindMethod(method, dynamic_cast<void*>(&object));
    if (bound) {
        bound.Info->Call(bound.Instance, argument);
    }
    return static_cast<bool>(bound);
}

TypeInfo& TypeRegistry::Declare(std::string_view name, const std::type_info& id)
{
    // Checked before the tables are touched, so a clash leaves them as they were. The same type
    // may take its name again.
    if (const TypeInfo* namesake = Find(name); namesake != nullptr && *namesake->Id != id) {
        throw std::logic_error("two types are registered as " + std::string(name));
    }
    Tables& tables = TheTables();
    // This is a reference to the map's slot, so assigning it below also records a new type. A type
    // declared again is reset in place: it keeps its address and its position in `All`, and
    // pointers held elsewhere see the new description.
    TypeInfo*& type = tables.ById[&id];
    if (type == nullptr) {
        type = &tables.Types.emplace_back();
    }
    *type = TypeInfo();
    type->Name = name;
    type->Id = &id;
    tables.ByName[type->Name] = type;
    return *type;
}

Ptr<Object> TypeRegistry::CreateObject(std::string_view name)
{
    const TypeInfo* type = Find(name);
    if (type == nullptr || type->CreateObject == nullptr) {
        return {};
    }
    return type->CreateObject();
}

} // namespace engine
