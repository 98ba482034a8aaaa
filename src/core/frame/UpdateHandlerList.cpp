#include "core/frame/UpdateHandlerList.h"

#include "core/log/D.h"

namespace QEL {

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
    }
}

void UpdateHandlerList::Resync()
{
    size_t kept = 0;
    for (Entry& entry : m_Entries) {
        if (!entry.IsLive()) {
            m_Positions.erase(entry.Listener);
            continue;
        }
        if (&entry != &m_Entries[kept]) {
            m_Positions[entry.Listener] = kept;
            m_Entries[kept] = std::move(entry);
        }
        ++kept;
    }
    m_Entries.resize(kept);
    m_Admitted = kept;
}

void UpdateHandlerList::Run(float dt)
{
    for (size_t i = 0; i < m_Admitted; ++i) {
        try {
            if (m_Entries[i].IsLive()) {
                m_Entries[i].Handler(dt);
            }
        } catch (...) {
            D::Exception();
        }
    }
}

} // namespace QEL
