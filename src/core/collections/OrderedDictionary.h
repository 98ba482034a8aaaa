#pragma once

#include <algorithm>
#include <ranges>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace QEL {

/// A map whose keys keep an order that can be read by position and rearranged. Not thread-safe.
template <class K, class V>
class OrderedDictionary
{
public:
    int Count() const { return static_cast<int>(m_Keys.size()); }
    const std::vector<K>& Keys() const { return m_Keys; }

    /// A copy of the values in key order, so the dictionary may change while they are walked.
    std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(m_Keys.size());
        for (const K& key : m_Keys) {
            values.push_back(m_Values.at(key));
        }
        return values;
    }

    /// Throws std::out_of_range for an absent key, also when assigned to.
    V& operator[](const K& key) { return m_Values.at(key); }
    const V& operator[](const K& key) const { return m_Values.at(key); }

    bool Contains(const K& key) const { return m_Values.contains(key); }

    bool TryGetValue(const K& key, V& value) const
    {
        const auto found = m_Values.find(key);
        if (found == m_Values.end()) {
            return false;
        }
        value = found->second;
        return true;
    }

    /// Throws std::invalid_argument for a key that is present.
    void Add(const K& key, V value)
    {
        if (!m_Values.try_emplace(key, std::move(value)).second) {
            throw std::invalid_argument("OrderedDictionary: the key is already present");
        }
        m_Keys.push_back(key);
    }

    /// Moves the key to the end. Without `keepOrder` the last key takes its place.
    bool PutLast(const K& key, bool keepOrder)
    {
        const auto position = std::ranges::find(m_Keys, key);
        if (position == m_Keys.end()) {
            return false;
        }
        if (keepOrder) {
            std::rotate(position, position + 1, m_Keys.end());
        } else {
            std::iter_swap(position, m_Keys.end() - 1);
        }
        return true;
    }

    bool Remove(const K& key)
    {
        const auto position = std::ranges::find(m_Keys, key);
        if (position == m_Keys.end()) {
            return false;
        }
        m_Values.erase(*position);
        m_Keys.erase(position);
        return true;
    }

    void RemoveRange(int index, int count)
    {
        if (!IsValidIndex(index) || count <= 0) {
            return;
        }
        const auto first = m_Keys.begin() + index;
        const auto last = first + std::min(count, Count() - index);
        std::for_each(first, last, [this](const K& key) { m_Values.erase(key); });
        m_Keys.erase(first, last);
    }

    void RemoveByIndex(int index) { RemoveRange(index, 1); }

    void Clear()
    {
        m_Keys.clear();
        m_Values.clear();
    }

    // A position outside the order gives a default-constructed result.
    K GetKeyByIndex(int index) const { return IsValidIndex(index) ? *(m_Keys.begin() + index) : K{}; }
    V GetValueByIndex(int index) const { return IsValidIndex(index) ? m_Values.at(GetKeyByIndex(index)) : V{}; }
    K GetFirstKey() const { return GetKeyByIndex(0); }
    K GetLastKey() const { return GetKeyByIndex(Count() - 1); }
    V GetLastValue() const { return GetValueByIndex(Count() - 1); }

private:
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }

    std::unordered_map<K, V> m_Values;
    std::vector<K> m_Keys;
};

} // namespace QEL
