#pragma once

#include "base/object/NullReference.h"
#include "base/object/Object.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace base {

template <class T>
class Ptr;
template <class T>
class Ref;
template <class T, class... Args>
Ptr<T> New(Args&&... args);
template <class T, class... Args>
Ptr<T> NewAt(void* memory, Args&&... args);
template <class T>
Ptr<T> Adopt(T* made) noexcept;

namespace detail {

/// The `Object` behind a pointer, which may point at an interface that the object implements.
template <class T>
const Object* ObjectOf(T* pointer)
{
    if constexpr (std::is_base_of_v<Object, T>) {
        return pointer;
    } else {
        const auto* object = dynamic_cast<const Object*>(pointer);
        if (pointer && !object) {
            throw std::logic_error("only an Object can be owned or observed");
        }
        return object;
    }
}

} // namespace detail

/// Shared ownership of an `Object`. `T` may be incomplete, or an interface that the object implements.
/// Unlike a raw pointer it throws `NullReference` when it is empty and dereferenced.
template <class T>
class Ptr
{
public:
    using Type = T;

    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ptr(U* pointer) : Ptr(pointer, detail::ObjectOf(pointer))
    {}
    Ptr(const Ptr& other) noexcept : Ptr(other.m_Pointer, other.m_Object) {}
    Ptr(Ptr&& other) noexcept : m_Pointer(other.m_Pointer), m_Object(other.m_Object)
    {
        other.m_Pointer = nullptr;
        other.m_Object = nullptr;
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ptr(const Ptr<U>& other) noexcept : Ptr(other.m_Pointer, other.m_Object)
    {}
    /// Empty when the observed object is gone.
    template <class U>
        requires std::convertible_to<U*, T*>
    Ptr(const Ref<U>& other) : Ptr(other.Get())
    {}
    ~Ptr()
    {
        if (m_Object) {
            m_Object->Release();
        }
    }

    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(m_Pointer, other.m_Pointer);
        std::swap(m_Object, other.m_Object);
        return *this;
    }

    T* Get() const noexcept { return m_Pointer; }
    T* operator->() const
    {
        if (!m_Pointer) [[unlikely]] {
            detail::ThrowNullReference(__PRETTY_FUNCTION__);
        }
        return m_Pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return m_Pointer != nullptr; }

    /// Lets go of the object and hands it over, for the caller to delete at once, where the released objects would
    /// free it a moment later anyway (see `detail::Freeing`); else keeps it and returns null. For the destructor of
    /// a parent that is itself being freed, so that the tree of objects that it alone owns is freed in one walk.
    T* ReleaseToFree() noexcept
        requires std::is_base_of_v<Object, T>
    {
        if (m_Pointer == nullptr || !detail::Freeing::MayFreeAtOnce(*m_Pointer)) {
            return nullptr;
        }
        detail::Freeing::CountFreedAtOnce();
        m_Object = nullptr;
        return std::exchange(m_Pointer, nullptr);
    }

    /// The same object as a `U`, or empty when it is none.
    template <class U>
    Ptr<U> As() const
    {
        return dynamic_cast<U*>(m_Pointer);
    }

    bool operator==(std::nullptr_t) const noexcept { return !m_Pointer; }
    template <class U>
    bool operator==(const Ptr<U>& other) const noexcept
    {
        return m_Object == other.m_Object;
    }
    template <class U>
    bool operator==(U* other) const
    {
        return m_Object == detail::ObjectOf(other);
    }

private:
    template <class U>
    friend class Ptr;
    template <class U>
    friend class Ref;
    template <class U, class... Args>
    friend Ptr<U> New(Args&&... args);
    template <class U, class... Args>
    friend Ptr<U> NewAt(void* memory, Args&&... args);
    template <class U>
    friend Ptr<U> Adopt(U* made) noexcept;

    Ptr(T* pointer, const Object* object) noexcept : m_Pointer(pointer), m_Object(object)
    {
        if (m_Object) {
            m_Object->Retain();
        }
    }

    T* m_Pointer = nullptr;
    const Object* m_Object = nullptr;
};

template <class T>
Ptr(T*) -> Ptr<T>;
template <class T>
Ptr(Ref<T>) -> Ptr<T>;

/// Makes an object and returns its first owner.
template <class T, class... Args>
Ptr<T> New(Args&&... args)
{
    Ptr<T> owner;
    owner.m_Pointer = new T(std::forward<Args>(args)...);
    owner.m_Object = owner.m_Pointer;
    return owner;
}

/// Makes an object in memory that the caller found for it, and returns its first owner. For a class whose own
/// `operator delete` knows such memory when the object is freed.
template <class T, class... Args>
Ptr<T> NewAt(void* memory, Args&&... args)
{
    Ptr<T> owner;
    owner.m_Pointer = ::new (memory) T(std::forward<Args>(args)...);
    owner.m_Object = owner.m_Pointer;
    return owner;
}

/// The first owner of an object that was just made with `new`, for a maker that `New` cannot stand in for: a class
/// whose constructor only its maker may call.
template <class T>
Ptr<T> Adopt(T* made) noexcept
{
    Ptr<T> owner;
    owner.m_Pointer = made;
    owner.m_Object = made;
    return owner;
}

} // namespace base

template <class T>
struct std::hash<base::Ptr<T>>
{
    std::size_t operator()(const base::Ptr<T>& pointer) const noexcept { return std::hash<T*>()(pointer.Get()); }
};
