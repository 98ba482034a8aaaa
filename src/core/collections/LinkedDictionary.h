#pragma once

#include "core/collections/LinkedHashset.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace QEL {

/// Items found by key that move to either end, or leave, in constant time: a cache or a stack with names.
/// Not thread-safe. Peeking at, popping or removing what is not there gives a default-constructed item.
template <class Key, class Item>
class LinkedDictionary
{
public:
    int Count() const { return m_Order.Count(); }
    bool ContainsKey(const Key& key) const { return m_Items.contains(key); }

    bool ContainsItem(const Item& item) const
    {
        return std::ranges::any_of(m_Items, [&item](const auto& entry) { return entry.second == item; });
    }

    /// A copy of the keys, front to back.
    std::vector<Key> GetKeys() const { return {m_Order.begin(), m_Order.end()}; }

    /// A view of the items, front to back.
    auto Items() const
    {
        return std::views::transform(m_Order, [this](const Key& key) -> const Item& { return m_Items.at(key); });
    }

    /// Throws std::out_of_range for an absent key.
    Item& Get(const Key& key) { return m_Items.at(key); }
    const Item& Get(const Key& key) const { return m_Items.at(key); }

    Key PeekFirstKey() const { return m_Order.First(); }
    Item PeekFirst() const { return m_Items.empty() ? Item{} : Get(m_Order.First()); }
    Item PeekLast() const { return m_Items.empty() ? Item{} : Get(m_Order.Last()); }

    /// Throws std::invalid_argument for a key that is present.
    void AddFirst(Item item, const Key& key)
    {
        Store(std::move(item), key);
        m_Order.AddFirst(key);
    }

    /// Throws std::invalid_argument for a key that is present.
    void AddLast(Item item, const Key& key)
    {
        Store(std::move(item), key);
        m_Order.AddLast(key);
    }

    bool MoveToFirst(const Key& key) { return m_Order.MoveToFirst(key); }
    bool MoveToLast(const Key& key) { return m_Order.MoveToLast(key); }

    Item Remove(const Key& key)
    {
        auto entry = m_Items.extract(key);
        if (!entry) {
            return Item{};
        }
        m_Order.Remove(entry.key());
        return std::move(entry.mapped());
    }

    Item PopFirst() { return Remove(m_Order.First()); }
    Item PopLast() { return Remove(m_Order.Last()); }
    void RemoveFirst() { PopFirst(); }
    void RemoveLast() { PopLast(); }

    void Clear()
    {
        m_Order.Clear();
        m_Items.clear();
    }

private:
    void Store(Item item, const Key& key)
    {
        if (!m_Items.try_emplace(key, std::move(item)).second) {
            throw std::invalid_argument("LinkedDictionary: the key is already present");
        }
    }

    LinkedHashset<Key> m_Order;
    std::unordered_map<Key, Item> m_Items;
};

} // namespace QEL
