#pragma once

#include "base/log/Log.h"
#include "base/object/Ptr.h"
#include "core/Fwd.h"

#include <functional>
#include <memory>
#include <vector>

namespace QEL::Utility {

/// How a pool holds and makes a T: an object with identity through `Ptr`, anything else through `shared_ptr`.
template <class T>
auto NewPooled()
{
    if constexpr (std::is_base_of_v<Object, T>) {
        return New<T>();
    } else {
        return std::make_shared<T>();
    }
}

/// A stack of objects waiting to be used again. It takes no lock: one owner uses it, on one thread.
template <class T>
class ObjectPool
{
public:
    using Element = decltype(NewPooled<T>());
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_OnGet(std::move(actionOnGet)), m_OnRelease(std::move(actionOnRelease))
    {}

    /// How many elements the pool has made.
    int CountAll() const { return m_CountAll; }
    int CountInactive() const { return static_cast<int>(m_Free.size()); }
    int CountActive() const { return CountAll() - CountInactive(); }

    /// The element released last, or a new one.
    Element Get()
    {
        Element element = Take();
        if (m_OnGet) {
            m_OnGet(*element);
        }
        return element;
    }

    /// Releasing an element twice in a row is reported and ignored; a repeat further apart goes unnoticed.
    /// A pooled value counts too: it is a shared handle here, which a repeat would hand to two takers.
    void Release(Element element)
    {
        if (!element) {
            return;
        }
        if (!m_Free.empty() && m_Free.back() == element) {
            LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_OnRelease) {
            m_OnRelease(*element);
        }
        m_Free.push_back(std::move(element));
    }

    /// Drops the waiting elements and both actions.
    void Clear()
    {
        m_Free.clear();
        m_OnGet = nullptr;
        m_OnRelease = nullptr;
    }

private:
    Element Take()
    {
        if (m_Free.empty()) {
            ++m_CountAll;
            return NewPooled<T>();
        }
        Element element = std::move(m_Free.back());
        m_Free.pop_back();
        return element;
    }

    std::vector<Element> m_Free;
    Action m_OnGet;
    Action m_OnRelease;
    int m_CountAll = 0;
};

} // namespace QEL::Utility
