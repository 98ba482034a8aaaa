#pragma once

#include "base/object/Ref.h"
#include "core/Fwd.h"

#include <concepts>
#include <string>
#include <string_view>

namespace QEL {

/// Who registered a callback, or who raised an event: an object, a fixed name such as "GameTime", or nobody.
/// It does not keep the object alive, and never equals the key of a later object at the same address.
class ListenerKey
{
public:
    ListenerKey() = default;
    ListenerKey(std::nullptr_t) {}
    ListenerKey(const char* name) : m_Name(name) {}
    ListenerKey(std::string_view name) : m_Name(name) {}
    ListenerKey(std::string name) : m_Name(std::move(name)) {}

    /// The pointer may be to an interface that the object implements.
    template <class T>
        requires std::is_polymorphic_v<T>
    ListenerKey(T* object) : m_Object(base::detail::ObjectOf(object))
    {}

    template <class T>
    ListenerKey(const Ptr<T>& object) : ListenerKey(object.Get())
    {}

    template <std::derived_from<Object> T>
    ListenerKey(const Ref<T>& object) : m_Object(object)
    {}

    bool IsNone() const { return m_Name.empty() && m_Object == Ref<const Object>(); }

    /// Whether the key stands for an object that is gone.
    bool IsExpired() const { return m_Object.IsExpired(); }

    /// Empty for a name.
    const Ref<const Object>& Owner() const { return m_Object; }

    /// Empty for an object.
    const std::string& Name() const { return m_Name; }

    bool operator==(const ListenerKey& other) const { return m_Object == other.m_Object && m_Name == other.m_Name; }

    size_t Hash() const { return HashOf(m_Object.AliveFlag(), m_Name); }

    /// The hash of a key of that object's flag, or of that name.
    static size_t HashOf(const void* object, std::string_view name)
    {
        return name.empty() ? std::hash<const void*>()(object) : std::hash<std::string_view>()(name);
    }

private:
    Ref<const Object> m_Object;
    std::string m_Name;
};

} // namespace QEL

template <>
struct std::hash<QEL::ListenerKey>
{
    size_t operator()(const QEL::ListenerKey& key) const { return key.Hash(); }
};
