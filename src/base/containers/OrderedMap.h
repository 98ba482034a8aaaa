#pragma once

#include "base/containers/IndexIterator.h"
#include "base/containers/KeyHash.h"

#include <tsl/ordered_map.h>

#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace base {

/// A hash map that is walked in the order of insertion. It has the members of std::unordered_map and a few more.
///
/// Adding keeps references to values valid; erasing does not, and takes linear time. A walk that changes the map is
/// memory-safe but may skip entries: walk Keys() or Values() for that. Keys must not be changed through iterators.
template <class Key, class Value, class Hash = KeyHash<Key>, class Equal = typename DefaultKeyEqual<Key>::Type>
class OrderedMap
{
    using Table = tsl::ordered_map<Key, Value, Hash, Equal>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = IndexIterator<typename Table::values_container_type, value_type>;
    using const_iterator = IndexIterator<typename Table::values_container_type, const value_type>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) : m_Table(entries) {}

    size_t size() const { return m_Table.size(); }
    bool empty() const { return m_Table.empty(); }
    void clear() { m_Table.clear(); }

    iterator begin() { return At(0); }
    iterator end() { return At(size()); }
    const_iterator begin() const { return At(0); }
    const_iterator end() const { return At(size()); }
    const value_type& front() const { return *begin(); }
    const value_type& back() const { return *At(size() - 1); }
    /// The entry at a position in the order.
    const value_type& EntryAt(size_t index) const { return *At(index); }

    template <class K = Key>
    bool contains(const K& key) const
    {
        return m_Table.find(key) != m_Table.end();
    }
    template <class K = Key>
    iterator find(const K& key)
    {
        return At(m_Table.find(key));
    }
    template <class K = Key>
    const_iterator find(const K& key) const
    {
        return At(m_Table.find(key));
    }
    template <class K = Key>
    Value& at(const K& key)
    {
        return m_Table.at(key);
    }
    template <class K = Key>
    const Value& at(const K& key) const
    {
        return m_Table.at(key);
    }
    Value& operator[](const Key& key) { return m_Table[key]; }

    /// The key's value, or null.
    template <class K = Key>
    Value* Find(const K& key)
    {
        auto found = m_Table.find(key);
        return found == m_Table.end() ? nullptr : &found.value();
    }

    template <class K = Key>
    const Value* Find(const K& key) const
    {
        const auto found = m_Table.find(key);
        return found == m_Table.end() ? nullptr : &found->second;
    }

    /// A copy of the key's value, or the fallback.
    template <class K = Key>
    Value GetOr(const K& key, Value fallback = Value()) const
    {
        const Value* value = Find(key);
        return value ? *value : std::move(fallback);
    }

    /// Adds a key that must be new: throws std::invalid_argument otherwise.
    Value& Add(const Key& key, Value value)
    {
        const auto [entry, added] = try_emplace(key, std::move(value));
        if (!added) {
            throw std::invalid_argument("An item with the same key has already been added.");
        }
        return entry->second;
    }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args)
    {
        const auto [entry, added] = m_Table.try_emplace(key, std::forward<Args>(args)...);
        return {At(entry), added};
    }

    std::pair<iterator, bool> emplace(const Key& key, Value value) { return try_emplace(key, std::move(value)); }
    std::pair<iterator, bool> insert(value_type entry) { return try_emplace(entry.first, std::move(entry.second)); }

    std::pair<iterator, bool> insert_or_assign(const Key& key, Value value)
    {
        const auto [entry, added] = m_Table.insert_or_assign(key, std::move(value));
        return {At(entry), added};
    }

    size_t erase(const Key& key) { return m_Table.erase(key); }
    iterator erase(const_iterator position) { return At(m_Table.erase(m_Table.nth(position.Index()))); }

    /// Erases the key and gives its value, or the fallback if it was not there.
    Value Take(const Key& key, Value fallback = Value())
    {
        const iterator found = find(key);
        if (found == end()) {
            return fallback;
        }
        Value value = std::move(found->second);
        erase(found);
        return value;
    }

    /// Erases the entries for which `predicate(entry)` holds, and gives their number.
    template <class Predicate>
    size_t EraseIf(Predicate predicate)
    {
        const size_t before = size();
        for (iterator entry = begin(); entry != end();) {
            entry = predicate(*entry) ? erase(entry) : std::next(entry);
        }
        return before - size();
    }

    std::vector<Key> Keys() const
    {
        std::vector<Key> keys;
        keys.reserve(size());
        for (const value_type& entry : m_Table) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    std::vector<Value> Values() const
    {
        std::vector<Value> values;
        values.reserve(size());
        for (const value_type& entry : m_Table) {
            values.push_back(entry.second);
        }
        return values;
    }

    /// Equal entries in the same order.
    bool operator==(const OrderedMap& other) const { return m_Table == other.m_Table; }

private:
    iterator At(size_t index) const { return {m_Table.values_container(), index}; }
    iterator At(typename Table::const_iterator entry) const
    {
        return At(static_cast<size_t>(entry - m_Table.cbegin()));
    }

    Table m_Table;
};

} // namespace base
