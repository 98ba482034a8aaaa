#pragma once

#include "core/events/ListenerKey.h"

#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace QEL {

/// Who raises an event, for the length of the raise: an object, a fixed name such as "GameTime", or nobody. Unlike a
/// `ListenerKey` it holds nothing, so that a raise touches no count; it finds the sender's listeners all the same.
class EventSender
{
public:
    EventSender() = default;
    EventSender(std::nullptr_t) {}
    EventSender(const char* name) : m_Name(name) {}
    EventSender(std::string_view name) : m_Name(name) {}
    EventSender(const std::string& name) : m_Name(name) {}

    /// The pointer may be to an interface that the object implements.
    template <class T>
        requires std::is_polymorphic_v<T>
    EventSender(T* object)
        : m_Object(base::detail::ObjectOf(object)), m_Identity(m_Object ? m_Object->AliveFlag() : nullptr)
    {}

    template <class T>
    EventSender(const Ptr<T>& object) : EventSender(object.Get())
    {}

    template <std::derived_from<Object> T>
    EventSender(const Ref<T>& object) : m_Object(object.Get()), m_Identity(object.AliveFlag())
    {}

    EventSender(const ListenerKey& key)
        : m_Object(key.Owner().Get()), m_Identity(key.Owner().AliveFlag()), m_Name(key.Name())
    {}

    bool IsNone() const { return !m_Object && !m_Identity && m_Name.empty(); }

    /// The object, or null for a name, for nobody, or for an object that is gone.
    const Object* Owner() const { return m_Object; }

    bool operator==(const ListenerKey& key) const
    {
        return key.Owner().AliveFlag() == m_Identity && key.Name() == m_Name;
    }

    /// As the equal `ListenerKey` hashes.
    size_t Hash() const { return ListenerKey::HashOf(m_Identity, m_Name); }

private:
    const Object* m_Object = nullptr;
    /// What the object's keys know it by; null for a name, and for an object that was never observed, which no key
    /// can stand for.
    const std::atomic<bool>* m_Identity = nullptr;
    std::string_view m_Name;
};

} // namespace QEL
