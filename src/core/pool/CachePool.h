#pragma once

#include "base/object/Callback.h"
#include "base/time/Clock.h"
#include "core/collections/LinkedDictionary.h"
#include "core/log/D.h"
#include "core/pool/IObjectAlive.h"

#include <mutex>
#include <string>
#include <vector>

namespace QEL {

/// Keeps released values for reuse, in a bounded number of categories of bounded size. The category that was released
/// to least recently makes room. `Value` is a handle, such as a `Ptr` or a `Ref`, that is empty by default.
///
/// The plain operations are for one thread. Threads that share a pool use the `Safe` ones, which hold its lock.
template <class Value, class Data = std::string, class Category = std::string>
class CachePool : public Object, public IObjectAlive
{
public:
    /// Makes a value, from `(data)` or from `(category, data)`.
    class CreateFunc
    {
    public:
        CreateFunc(std::nullptr_t = nullptr) {}

        template <std::invocable<const Category&, const Data&> Function>
        CreateFunc(Function function) : Call(std::move(function))
        {}

        template <std::invocable<const Data&> Function>
        CreateFunc(Function function) : Call([function](const Category&, const Data& data) { return function(data); })
        {}

        Callback<Value(const Category&, const Data&)> Call;
    };

    CachePool(int typeMaxCount, int elementMaxCount, CreateFunc createFunc = nullptr,
              Action<const Value&> destroyFunc = nullptr, Callback<bool(const Value&)> cacheCheckFunc = nullptr)
        : m_TypeMaxCount(typeMaxCount),
          m_ElementMaxCount(elementMaxCount),
          m_Create(std::move(createFunc)),
          m_Destroy(std::move(destroyFunc)),
          m_MayKeep(std::move(cacheCheckFunc))
    {}

    int TypeCount() const { return m_Categories.Count(); }

    int Count(const Category& category) const
    {
        return m_Categories.ContainsKey(category) ? static_cast<int>(m_Categories.Get(category).Values.size()) : 0;
    }

    /// The value released last to the category, else a new one, else an empty one.
    Value Get(const Category& category, const Data& data = {})
    {
        if (Count(category) == 0) {
            return m_Create.Call(category, data);
        }
        std::vector<Value>& values = m_Categories.Get(category).Values;
        Value value = std::move(values.back());
        values.pop_back();
        return value;
    }

    /// A value that is refused, or for which there is no room, is destroyed.
    void Release(const Category& category, Value value)
    {
        if (m_MayKeep && !m_MayKeep(value)) {
            m_Destroy(value);
            return;
        }
        const bool isNew = !m_Categories.MoveToLast(category);
        if (isNew) {
            m_Categories.AddLast({}, category);
        }
        m_Categories.Get(category).ReleasedAt = Clock::Steady();
        if (isNew || Count(category) < m_ElementMaxCount) {
            m_Categories.Get(category).Values.push_back(std::move(value));
        } else {
            m_Destroy(value);
        }
        if (TypeCount() > m_TypeMaxCount) {
            RemoveType(m_Categories.PeekFirstKey());
        }
    }

    Value SafeGet(const Category& category, const Data& data = {})
    {
        const std::scoped_lock lock(m_Mutex);
        return Get(category, data);
    }

    void SafeRelease(const Category& category, Value value)
    {
        const std::scoped_lock lock(m_Mutex);
        Release(category, std::move(value));
    }

    /// Destroys the category's values. A failure with one is logged, and the others follow.
    void RemoveType(const Category& category)
    {
        const std::scoped_lock lock(m_Mutex);
        const Kept removed = m_Categories.Remove(category);
        for (const Value& value : removed.Values) {
            try {
                m_Destroy(value);
            } catch (const std::exception& error) {
                D::Error("typename {0}, e.msg = {1} e.stack = {2}", category, error.what(), "");
            }
        }
    }

    void CheckAlive(int lifeTimeMs) override
    {
        const std::scoped_lock lock(m_Mutex);
        const TimeSpan now = Clock::Steady();
        while (lifeTimeMs >= 1 && TypeCount() > 0) {
            const Category oldest = m_Categories.PeekFirstKey();
            const TimeSpan expiry = m_Categories.Get(oldest).ReleasedAt + TimeSpan::FromMilliseconds(lifeTimeMs);
            if (expiry >= now) {
                return;
            }
            D::I().Log("key: {0}, curr: {1}, now: {2}", oldest, expiry.Ticks(), now.Ticks());
            RemoveType(oldest);
        }
    }

    /// Destroys every kept value. The pool stays usable.
    void ClearAll()
    {
        const std::scoped_lock lock(m_Mutex);
        for (const Category& category : m_Categories.GetKeys()) {
            RemoveType(category);
        }
    }

    void Dispose() { ClearAll(); }

private:
    struct Kept
    {
        std::vector<Value> Values;
        TimeSpan ReleasedAt;
    };

    const int m_TypeMaxCount;
    const int m_ElementMaxCount;
    CreateFunc m_Create;
    Action<const Value&> m_Destroy;
    Callback<bool(const Value&)> m_MayKeep;
    LinkedDictionary<Category, Kept> m_Categories; // least recently released first
    std::recursive_mutex m_Mutex;
};

} // namespace QEL
