#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace QEL {

/// Values found by key and walked newest first, which may change in any way during a walk. Not thread-safe.
///
/// A value added during a walk is not visited by it, nor is one removed before its turn; a replaced value keeps its
/// place. A value that is removed or replaced stays alive until the outermost walk ends, so a stored callback may
/// remove itself: removing the value being walked does not end the walk, which would keep it from the values after.
/// A walk allocates nothing.
template <class Key, class Value>
class ModifiableDictionary
{
public:
    /// Set by every change and cleared when a walk starts.
    bool IsDirty = false;

    int Count() const { return static_cast<int>(m_Positions.size()); }
    bool ContainsKey(const Key& key) const { return m_Positions.contains(key); }

    /// Throws std::out_of_range for an absent key.
    const Value& operator[](const Key& key) const { return m_Entries[m_Positions.at(key)]->Content; }

    /// Throws std::invalid_argument for a key that is present.
    void Add(const Key& key, Value value)
    {
        IsDirty = true;
        if (ContainsKey(key)) {
            throw std::invalid_argument("ModifiableDictionary: the key is already present");
        }
        AddOrUpdate(key, std::move(value));
    }

    void AddOrUpdate(const Key& key, Value value)
    {
        IsDirty = true;
        const auto [position, isNew] = m_Positions.try_emplace(key, m_Entries.size());
        if (isNew) {
            m_Entries.emplace_back();
        }
        auto entry = std::make_unique<Entry>(Entry{std::move(value), &position->second});
        m_Entries[position->second].swap(entry);
        Retire(std::move(entry));
    }

    bool Remove(const Key& key)
    {
        const auto position = m_Positions.extract(key);
        if (!position) {
            return false;
        }
        IsDirty = true;
        Retire(std::move(m_Entries[position.mapped()]));
        CloseGaps();
        return true;
    }

    template <class Predicate>
    void RemoveIf(Predicate matches)
    {
        std::vector<Key> keys;
        for (const auto& [key, position] : m_Positions) {
            if (matches(key, m_Entries[position]->Content)) {
                keys.push_back(key);
            }
        }
        for (const Key& key : keys) {
            Remove(key);
        }
    }

    void Clear()
    {
        IsDirty = true;
        RemoveIf([](const Key&, const Value&) { return true; });
    }

    /// Visits the values, newest first. A visitor that returns a bool ends the walk by returning false.
    template <class Visitor>
    void ForEach(Visitor visit)
    {
        IsDirty = false;
        const Walk walk(*this);
        for (size_t position = m_Entries.size(); position-- > 0;) {
            const Entry* entry = m_Entries[position].get();
            if (!entry) {
                continue;
            }
            if constexpr (std::is_void_v<std::invoke_result_t<Visitor, const Value&>>) {
                visit(entry->Content);
            } else if (!visit(entry->Content)) {
                return;
            }
        }
    }

    /// A copy of the values, newest first.
    std::vector<Value> Elements()
    {
        std::vector<Value> values;
        ForEach([&values](const Value& value) { values.push_back(value); });
        return values;
    }

private:
    struct Entry
    {
        Value Content;
        size_t* Position; // in m_Positions, whose nodes never move
    };

    class Walk
    {
    public:
        explicit Walk(ModifiableDictionary& owner) : m_Owner(owner) { ++m_Owner.m_Walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        ~Walk()
        {
            if (--m_Owner.m_Walks == 0 && !m_Owner.m_Retired.empty()) {
                const auto retired = std::move(m_Owner.m_Retired);
                m_Owner.CloseGaps();
            }
        }

    private:
        ModifiableDictionary& m_Owner;
    };

    void Retire(std::unique_ptr<Entry> entry)
    {
        if (entry && m_Walks > 0) {
            m_Retired.push_back(std::move(entry));
        }
    }

    // Waiting until half of the slots are empty keeps removal constant on average.
    void CloseGaps()
    {
        if (m_Walks > 0 || m_Positions.size() * 2 > m_Entries.size()) {
            return;
        }
        std::erase(m_Entries, nullptr);
        for (size_t position = 0; position < m_Entries.size(); ++position) {
            *m_Entries[position]->Position = position;
        }
    }

    std::vector<std::unique_ptr<Entry>> m_Entries; // oldest first; a removed value leaves an empty slot
    std::unordered_map<Key, size_t> m_Positions;
    std::vector<std::unique_ptr<Entry>> m_Retired;
    int m_Walks = 0;
};

} // namespace QEL
