#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace QEL::Map {

/// A pool of reusable objects of one kind, owned by one user on one thread. The object released last is handed out
/// first. It does not track the objects it hands out: each is released once, or not at all.
template <class T>
class ObjectPool
{
public:
    ObjectPool(size_t capacity, std::function<T()> creator, std::function<void(T&)> deconstructor = {})
        : mCreator(std::move(creator)), mDeconstructor(std::move(deconstructor))
    {
        mObjects.reserve(capacity);
    }

    /// A free object, or a new one. A released empty entry counts as none.
    T Require()
    {
        if (!mObjects.empty()) {
            T object = std::move(mObjects.back());
            mObjects.pop_back();
            if (object) {
                return object;
            }
        }
        return mCreator();
    }

    /// Resets the object, then keeps it.
    void Release(T object)
    {
        if (mDeconstructor) {
            mDeconstructor(object);
        }
        mObjects.push_back(std::move(object));
    }

    /// Drops the free objects without resetting them.
    void Clear() { mObjects.clear(); }
    void OnDestroy() { Clear(); }

    const std::vector<T>& objects() const { return mObjects; }

private:
    std::vector<T> mObjects;
    std::function<T()> mCreator;
    std::function<void(T&)> mDeconstructor;
};

} // namespace QEL::Map

namespace QEL::Map {

/// The same pool for objects that more than one thread takes and gives back, such as those of a map that the
/// loading thread builds while the main thread runs another.
template <class T>
class LockedObjectPool
{
public:
    LockedObjectPool(size_t capacity, std::function<T()> creator, std::function<void(T&)> deconstructor = {})
        : mPool(capacity, std::move(creator), std::move(deconstructor))
    {}

    T Require()
    {
        std::lock_guard lock(mLock);
        return mPool.Require();
    }
    void Release(T object)
    {
        std::lock_guard lock(mLock);
        mPool.Release(std::move(object));
    }
    void Clear()
    {
        std::lock_guard lock(mLock);
        mPool.Clear();
    }
    void OnDestroy() { Clear(); }
    size_t freeCount() const
    {
        std::lock_guard lock(mLock);
        return mPool.objects().size();
    }

private:
    mutable std::mutex mLock;
    ObjectPool<T> mPool;
};

} // namespace QEL::Map
