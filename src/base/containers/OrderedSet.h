#pragma once

#include "base/containers/IndexIterator.h"
#include "base/containers/KeyHash.h"

#include <tsl/ordered_set.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace base {

/// A hash set that is walked in the order of insertion. Erasing takes linear time. A walk that changes the set is
/// memory-safe but may skip elements: walk ToVector() for that.
template <class Key, class Hash = KeyHash<Key>, class Equal = typename DefaultKeyEqual<Key>::Type>
class OrderedSet
{
    using Table = tsl::ordered_set<Key, Hash, Equal>;

public:
    using key_type = Key;
    using value_type = Key;
    using iterator = IndexIterator<typename Table::values_container_type, const Key>;
    using const_iterator = iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<Key> keys) : m_Table(keys) {}
    template <class Iterator>
    OrderedSet(Iterator first, Iterator last) : m_Table(first, last)
    {}

    size_t size() const { return m_Table.size(); }
    bool empty() const { return m_Table.empty(); }
    void clear() { m_Table.clear(); }

    iterator begin() const { return At(0); }
    iterator end() const { return At(size()); }
    const Key& front() const { return *begin(); }
    const Key& back() const { return *At(size() - 1); }

    template <class K = Key>
    bool contains(const K& key) const
    {
        return m_Table.find(key) != m_Table.end();
    }
    template <class K = Key>
    iterator find(const K& key) const
    {
        return At(m_Table.find(key));
    }

    /// Whether the key was new.
    bool Add(Key key) { return insert(std::move(key)).second; }

    std::pair<iterator, bool> insert(Key key)
    {
        const auto [element, added] = m_Table.insert(std::move(key));
        return {At(element), added};
    }

    template <class Iterator>
    void insert(Iterator first, Iterator last)
    {
        m_Table.insert(first, last);
    }

    size_t erase(const Key& key) { return m_Table.erase(key); }
    iterator erase(iterator position) { return At(m_Table.erase(m_Table.nth(position.Index()))); }

    /// Erases the keys for which `predicate(key)` holds, and gives their number.
    template <class Predicate>
    size_t EraseIf(Predicate predicate)
    {
        const size_t before = size();
        for (iterator key = begin(); key != end();) {
            key = predicate(*key) ? erase(key) : std::next(key);
        }
        return before - size();
    }

    std::vector<Key> ToVector() const { return {m_Table.begin(), m_Table.end()}; }

    /// Equal keys in the same order.
    bool operator==(const OrderedSet& other) const { return m_Table == other.m_Table; }

private:
    iterator At(size_t index) const { return {m_Table.values_container(), index}; }
    iterator At(typename Table::const_iterator key) const { return At(static_cast<size_t>(key - m_Table.cbegin())); }

    Table m_Table;
};

} // namespace base
