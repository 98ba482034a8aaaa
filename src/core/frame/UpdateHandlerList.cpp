#include "core/frame/UpdateHandlerList.h"

#include "core/log/D.h"

namespace QEL {
namespace {

/// Holes are packed once there are this many, and they are a quarter of the list.
constexpr size_t kHolesToPack = 64;

} // namespace

void UpdateHandlerList::Add(const ListenerKey& listener, Action<float> handler)
{
    if (listener.IsNone()) {
        D::I().Warning("Fail to add an action to queue. Listener is null");
        return;
    }
    if (!handler) {
        D::I().Warning("Fail to add an action to queue. Action is null");
        return;
    }
    const auto [position, isNew] = m_Positions.try_emplace(listener, m_Entries.size());
    if (isNew) {
        m_Entries.push_back({listener, nullptr});
    }
    Entry& entry = m_Entries[position->second];
    entry.IsRemoved = false;
    if (!entry.Handler) {
        entry.Handler = std::move(handler);
    }
}

void UpdateHandlerList::Remove(const ListenerKey& listener)
{
    if (listener.IsNone()) {
        D::I().Warning("Fail to remove an action from queue. Listener is null");
    } else if (const auto position = m_Positions.find(listener); position != m_Positions.end()) {
        m_Entries[position->second].IsRemoved = true;
        Forget(position->second);
    }
}

void UpdateHandlerList::Forget(size_t index)
{
    Entry& entry = m_Entries[index];
    if (!entry.IsPending) {
        entry.IsPending = true;
        m_Pending.push_back(index);
    }
}

void UpdateHandlerList::Resync()
{
    for (const size_t index : m_Pending) {
        Entry& entry = m_Entries[index];
        entry.IsPending = false;
        // Added again since, it stays where it was.
        if (entry.IsLive()) {
            continue;
        }
        m_Positions.erase(entry.Listener);
        entry = Entry{.IsRemoved = true};
        ++m_Holes;
    }
    m_Pending.clear();
    if (m_Holes >= kHolesToPack && m_Holes * 4 >= m_Entries.size()) {
        Pack();
    }
    m_Admitted = m_Entries.size();
}

void UpdateHandlerList::Pack()
{
    size_t kept = 0;
    for (Entry& entry : m_Entries) {
        if (entry.IsHole()) {
            continue;
        }
        if (&entry != &m_Entries[kept]) {
            m_Positions[entry.Listener] = kept;
            m_Entries[kept] = std::move(entry);
        }
        ++kept;
    }
    m_Entries.resize(kept);
    m_Holes = 0;
}

void UpdateHandlerList::Run(float dt)
{
    for (size_t i = 0; i < m_Admitted; ++i) {
        try {
            if (m_Entries[i].IsLive()) {
                m_Entries[i].Handler(dt);
            } else if (!m_Entries[i].IsHole()) {
                Forget(i);
            }
        } catch (...) {
            D::Exception();
        }
    }
}

} // namespace QEL
