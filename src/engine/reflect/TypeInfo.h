#pragma once

#include "engine/reflect/FieldInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

/// A method that content may call by name, with at most one argument.
struct MethodInfo
{
    std::string_view Name;
    std::function<void(void* instance, const Data& argument)> Call;
};

/// What the registry knows of one class, record or enumeration. `Reflect` fills it; everyone else only reads.
struct TypeInfo
{
    /// A field or method of a type or of one of its bases, with the address that it applies to.
    template <class Member>
    struct Bound
    {
        const Member* Info = nullptr;
        void* Instance = nullptr;

        explicit operator bool() const { return Info != nullptr; }
    };

    std::string Name;
    const std::type_info* Id = nullptr;
    const std::type_info* BaseId = nullptr;
    std::vector<FieldInfo> Fields; ///< Its own, without those of its bases.
    std::vector<MethodInfo> Methods;
    std::vector<EnumTable::Entry> EnumMembers;
    std::vector<const std::type_info*> RequiredIds;
    bool IsPlain = false; ///< Only numbers and no padding, so a list of them is stored as its bytes.

    void* (*ToBase)(void* instance) = nullptr;
    bool (*IsClassOf)(const Object& object) = nullptr; ///< True for subclasses too. None for a record.
    Ptr<Object> (*CreateObject)() = nullptr;           ///< None for an abstract class and for a record.
    void (*WithRecord)(ValueVisitor visit) = nullptr;  ///< Makes a default record for the length of the call.
    std::function<std::string(const void*)> FindFault; ///< See `TypeBuilder::Check`.

    const TypeInfo* Base() const;
    /// Whether this is the type `id` or derives from it.
    bool IsA(const std::type_info& id) const;
    template <class T>
    bool IsA() const
    {
        return IsA(typeid(T));
    }

    /// `instance` may be null when only the description is wanted.
    Bound<FieldInfo> FindField(std::string_view name, void* instance = nullptr) const;
    Bound<MethodInfo> FindMethod(std::string_view name, void* instance = nullptr) const;
    /// Every field, those of the bases first.
    std::vector<Bound<FieldInfo>> AllFields(void* instance = nullptr) const;
    /// The components that must be on a node before this one, those that its bases ask for included.
    std::vector<const TypeInfo*> RequiredComponents() const;
};

} // namespace engine
