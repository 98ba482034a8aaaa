#pragma once

#include "base/object/Ptr.h"

namespace base {

/// Observes an `Object` without owning it, and tests false once that object is destroyed or freed.
/// `T` may be incomplete, or an interface that the object implements. Dereferencing a dead one throws `NullReference`.
///
/// Two refs are equal, and hash alike, when they were taken to the same object, also after its death: a dead key can
/// still be found and erased. Against `nullptr`, a raw pointer or a `Ptr`, a dead ref counts as null.
template <class T>
class Ref
{
public:
    using Type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* pointer) : m_Pointer(pointer), m_Anchor(pointer ? detail::ObjectOf(pointer)->RetainAnchor() : nullptr)
    {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ptr<U>& owner) : m_Pointer(owner.m_Pointer), m_Anchor(owner ? owner.m_Object->RetainAnchor() : nullptr)
    {}
    Ref(const Ref& other) noexcept : Ref(other.m_Pointer, other.m_Anchor) {}
    Ref(Ref&& other) noexcept : m_Pointer(other.m_Pointer), m_Anchor(other.m_Anchor)
    {
        other.m_Pointer = nullptr;
        other.m_Anchor = nullptr;
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) noexcept : Ref(other.Get(), other.m_Anchor)
    {}
    ~Ref()
    {
        if (m_Anchor) {
            m_Anchor->Release();
        }
    }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_Pointer, other.m_Pointer);
        std::swap(m_Anchor, other.m_Anchor);
        return *this;
    }

    /// The object, or null when there is none or it is gone.
    T* Get() const noexcept { return m_Anchor && m_Anchor->Alive ? m_Pointer : nullptr; }
    T* operator->() const
    {
        T* const pointer = Get();
        if (!pointer) [[unlikely]] {
            detail::ThrowNullReference(__PRETTY_FUNCTION__);
        }
        return pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    /// Whether this was taken to an object that has gone since; false for one that was never set.
    bool IsExpired() const noexcept { return m_Anchor && !m_Anchor->Alive; }

    /// The flag that turns false when the object goes, for a caller that tests it often and wants one load to do it;
    /// valid while some ref to the object lives. Null for a ref that was never set.
    const std::atomic<bool>* AliveFlag() const noexcept { return m_Anchor ? &m_Anchor->Alive : nullptr; }

    /// The same object as a `U`, or empty when it is none.
    template <class U>
    Ref<U> As() const
    {
        return dynamic_cast<U*>(Get());
    }

    bool operator==(std::nullptr_t) const noexcept { return !Get(); }
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept
    {
        return m_Anchor == other.m_Anchor;
    }
    template <class U>
    bool operator==(const Ptr<U>& other) const
    {
        return other == Get();
    }
    template <class U>
    bool operator==(U* other) const
    {
        return detail::ObjectOf(Get()) == detail::ObjectOf(other);
    }

private:
    template <class U>
    friend class Ref;
    friend struct std::hash<Ref>;

    Ref(T* pointer, detail::Anchor* anchor) noexcept : m_Pointer(pointer), m_Anchor(anchor)
    {
        if (m_Anchor) {
            m_Anchor->Retain();
        }
    }

    T* m_Pointer = nullptr;
    detail::Anchor* m_Anchor = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;
template <class T>
Ref(Ptr<T>) -> Ref<T>;

} // namespace base

template <class T>
struct std::hash<base::Ref<T>>
{
    std::size_t operator()(const base::Ref<T>& ref) const noexcept { return std::hash<void*>()(ref.m_Anchor); }
};
