#pragma once

#include "core/pool/ObjectPool.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QEL::Utility {

/// The process-wide pool of T, usable from any thread. With `EmptiedOnRelease` an element is cleared when it comes
/// back, and keeps its capacity.
template <class T, bool EmptiedOnRelease = false>
class Pool
{
public:
    using Element = typename ObjectPool<T>::Element;

    static Element Get()
    {
        const std::scoped_lock lock(State().Mutex);
        return State().Elements.Get();
    }

    static void Release(Element element)
    {
        const std::scoped_lock lock(State().Mutex);
        State().Elements.Release(std::move(element));
    }

    /// Drops the waiting elements.
    static void Clear()
    {
        const std::scoped_lock lock(State().Mutex);
        State().Elements = ObjectPool<T>(nullptr, &OnRelease);
    }

private:
    struct Shared
    {
        std::recursive_mutex Mutex; // a constructor of T may use the pool itself
        ObjectPool<T> Elements{nullptr, &OnRelease};
    };

    static void OnRelease([[maybe_unused]] T& element)
    {
        if constexpr (EmptiedOnRelease) {
            element.clear();
        }
    }

    // Never destroyed: worker threads may still return elements while the process exits.
    static Shared& State()
    {
        static auto* const shared = new Shared;
        return *shared;
    }
};

template <class T>
using ListPool = Pool<std::vector<T>, true>;

template <class Key, class Value>
using DictionaryPool = Pool<std::unordered_map<Key, Value>, true>;

template <class T>
using HashSetPool = Pool<std::unordered_set<T>, true>;

} // namespace QEL::Utility
