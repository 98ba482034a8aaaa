/*
 * Keeps a list of handlers and a map from each handler to its place in that list; every change
 * must update both.
 */
#include "actors/actor/ActorEventHandlers.h"

namespace Q7::ScriptCore {

bool ActorEventHandlers::Add(const Ref<IActorEventHandler>& handler)
{
    if (!m_Index.try_emplace(handler, m_Handlers.size()).second) {
        return false;
    }
    m_Handlers.push_back(handler);
    return true;
}

void ActorEventHandlers::Remove(const Ref<IActorEventHandler>& handler)
{
    const auto found = m_Index.find(handler);
    if (found == m_Index.end()) {
        return;
    }
    const std::size_t position = found->second;
    m_Index.erase(found);
    // Removing A from A, B, C leaves C, B, with C's index changed from 2 to 0. The last handler
    // needs no move.
    if (position + 1 != m_Handlers.size()) {
        m_Handlers[position] = std::move(m_Handlers.back());
        m_Index[m_Handlers[position]] = position;
    }
    m_Handlers.pop_back();
}

void ActorEventHandlers::Clear()
{
    m_Handlers.clear();
    m_Index.clear();
}

} // namespace Q7::ScriptCore
