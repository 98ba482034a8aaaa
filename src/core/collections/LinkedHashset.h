/*
 * Keeps each member twice: as a node of a list, which holds the order, and as a key of a hash map,
 * which leads to that node. Adding, moving and removing ask the map first and so never search the
 * list, while `Find` walks it from the front. Every change has to keep the two in step, one map
 * entry to each node.
 */
#pragma once

#include <algorithm>
#include <list>
#include <ranges>
#include <unordered_map>

namespace QEL {

/// An ordered set whose members move to either end, or leave, in constant time. Not thread-safe.
/// Where there is no such member, an operation that answers one gives a default-constructed T.
template <class T>
class LinkedHashset
{
public:
    LinkedHashset() = default;
    // Adds the members anew, because copied map entries would hold iterators into the other set's
    // list.
    LinkedHashset(const LinkedHashset& other) { AddLastRange(other); }
    LinkedHashset(LinkedHashset&&) noexcept = default;
    ~LinkedHashset() = default;

    template <std::ranges::input_range Range>
    explicit LinkedHashset(const Range& items)
    {
        AddLastRange(items);
    }

    LinkedHashset& operator=(LinkedHashset other) noexcept
    {
        // `other` is already a set of its own, and list iterators stay valid through a swap, so
        // each map still fits its list.
        m_Order.swap(other.m_Order);
        m_Positions.swap(other.m_Positions);
        return *this;
    }

    int Count() const { return static_cast<int>(m_Order.size()); }
    bool Contains(const T& item) const { return m_Positions.contains(item); }
    T First() const { return m_Order.empty() ? T{} : m_Order.front(); }
    T Last() const { return m_Order.empty() ? T{} : m_Order.back(); }

    template <class Predicate>
    T Find(Predicate matches) const
    {
        const auto found = std::ranges::find_if(m_Order, matches);
        return found == m_Order.end() ? T{} : *found;
    }

    // A member that is added again stays where it is, and the answer is false.
    bool Add(const T& item) { return AddLast(item); }
    bool AddFirst(const T& item) { return Insert(m_Order.begin(), item); }
    bool AddLast(const T& item) { return Insert(m_Order.end(), item); }

    /// Answers how many of the items were new.
    template <class Range>
    int AddLastRange(const Range& items)
    {
        int added = 0;
        for (const T& item : items) {
            added += AddLast(item) ? 1 : 0;
        }
        return added;
    }

    bool MoveToFirst(const T& item) { return MoveBefore(m_Order.begin(), item); }
    bool MoveToLast(const T& item) { return MoveBefore(m_Order.end(), item); }

    bool Remove(const T& item)
    {
        // Extracted before the erase, since `item` may refer to the list's own element, which the
        // erase destroys.
        const auto entry = m_Positions.extract(item);
        if (entry) {
            m_Order.erase(entry.mapped());
        }
        return !entry.empty();
    }

    bool Pop(const T& item) { return Remove(item); }
    T PopFirst() { return Take(First()); }
    T PopLast() { return Take(Last()); }

    void Clear()
    {
        m_Positions.clear();
        m_Order.clear();
    }

    auto begin() const { return m_Order.begin(); }
    auto end() const { return m_Order.end(); }

private:
    using Position = typename std::list<T>::iterator;

    bool Insert(Position before, const T& item)
    {
        if (Contains(item)) {
            return false;
        }
        m_Positions.emplace(item, m_Order.insert(before, item));
        return true;
    }

    bool MoveBefore(Position before, const T& item)
    {
        const auto found = m_Positions.find(item);
        if (found == m_Positions.end()) {
            return false;
        }
        // Relinks the node without copying it, so the iterator in the map stays right. A member
        // already in place also answers true.
        m_Order.splice(before, m_Order, found->second);
        return true;
    }

    // Takes a copy, as `Remove` destroys the element in the list. On an empty set the copy is T{},
    // and nothing is removed.
    T Take(T item)
    {
        Remove(item);
        return item;
    }

    std::list<T> m_Order;
    std::unordered_map<T, Position> m_Positions;
};

} // namespace QEL
