/*
 * Stores listeners in two parallel arrays, with a map from key to position, and lets them change
 * while walks are reading. Set appends at the end or overwrites in place, and removal only blanks
 * the slot, so positions hold during a walk. Settle then frees retired handlers and closes gaps;
 * RemoveAt runs it when no walk is under way, otherwise the outermost Walk does as it ends.
 */
#include "core/events/ListenerTable.h"

#include <algorithm>

namespace QEL {

const std::atomic<bool> ListenerTable::kRemoved{false};
const std::atomic<bool> ListenerTable::kNamed{true};

ListenerTable::~ListenerTable() = default;

void ListenerTable::Set(const ListenerKey& listener, Object* target, ErasedMethod method,
                        std::unique_ptr<Handler> stored)
{
    const std::atomic<bool>* alive = listener.Owner().AliveFlag();
    const Entry entry{.Alive = alive ? alive : &kNamed, .Target = target, .Method = method};
    // The size counts blanked slots too, so a listener removed and added again during a walk lands
    // at the end, beyond that walk's count.
    const auto [node, isNew] = m_Positions.try_emplace(listener, m_Entries.size());
    if (isNew) {
        m_Entries.push_back(entry);
        m_Records.push_back({.Node = &*node, .Stored = std::move(stored)});
        return;
    }
    m_Entries[node->second] = entry;
    Retire(std::exchange(m_Records[node->second].Stored, std::move(stored)));
}

bool ListenerTable::Remove(const ListenerKey& listener)
{
    const auto node = m_Positions.find(listener);
    if (node == m_Positions.end()) {
        return false;
    }
    RemoveAt(node->second);
    return true;
}

void ListenerTable::RemoveOrphans()
{
    const Walk holding(*this); // keeps the positions until the loop is done
    for (std::size_t position = 0; position < m_Records.size(); ++position) {
        if (m_Records[position].Node && m_Records[position].Node->first.IsExpired()) {
            RemoveAt(position);
        }
    }
}

void ListenerTable::Clear()
{
    const Walk holding(*this);
    for (std::size_t position = 0; position < m_Records.size(); ++position) {
        if (m_Records[position].Node) {
            RemoveAt(position);
        }
    }
}

void ListenerTable::RemoveAt(std::size_t position)
{
    // The entry stops listening before the key goes, which may take the last hold on the flag it read.
    m_Entries[position] = {.Alive = &kRemoved, .Target = nullptr, .Method = nullptr};
    Record& record = m_Records[position];
    // A null Node marks the slot as empty for Settle and for the loops above.
    m_Positions.erase(m_Positions.find(std::exchange(record.Node, nullptr)->first));
    Retire(std::move(record.Stored));
    m_IsUnsettled = true;
    if (m_Walks == 0) {
        Settle();
    }
}

void ListenerTable::Retire(std::unique_ptr<Handler> handler)
{
    if (handler && m_Walks > 0) {
        m_Retired.push_back(std::move(handler));
        m_IsUnsettled = true;
    }
}

void ListenerTable::Settle()
{
    m_IsUnsettled = false;
    // Freed last, since what a handler captured may use the bus as it goes.
    const auto retired = std::move(m_Retired);
    // With 10 slots, 6 listeners left give 12 > 10 and the gaps stay; with 5 left, 10 > 10 fails
    // and they are closed.
    if (m_Positions.size() * 2 > m_Entries.size()) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t position = 0; position < m_Entries.size(); ++position) {
        if (m_Records[position].Node) {
            m_Entries[kept] = m_Entries[position];
            m_Records[kept] = std::move(m_Records[position]);
            // The map must follow the move, or a later Set or Remove would reach another
            // listener's slot.
            m_Records[kept].Node->second = kept;
            ++kept;
        }
    }
    m_Entries.resize(kept);
    m_Records.resize(kept);
}

} // namespace QEL
