/*
 * Stores each pair twice, as source to targets and as target to sources, so that Break finds a
 * node's partners from either side without searching all pairs. Add and Break change both maps
 * together, and Count relies on this when it reads only one.
 */
#include "game/city/building/ConnectPairData.h"

#include <algorithm>

namespace Q7::ScriptGame::City {

void ConnectPairData::Add(const Ref<engine::Node>& source, const Ref<engine::Node>& target)
{
    m_Source2Targets[source].push_back(target);
    m_Target2Sources[target].push_back(source);
}

bool ConnectPairData::Exist(const Ref<engine::Node>& source, const Ref<engine::Node>& target) const
{
    // The second lookup treats source as a target and so finds a pair stored the other way round:
    // after Add(a, b), Exist(b, a) is true.
    return Holds(m_Source2Targets, source, target) || Holds(m_Target2Sources, source, target);
}

void ConnectPairData::Break(const Ref<engine::Node>& go)
{
    Forget(m_Source2Targets, m_Target2Sources, go);
    Forget(m_Target2Sources, m_Source2Targets, go);
}

std::size_t ConnectPairData::Count() const
{
    std::size_t count = 0;
    for (const auto& [source, targets] : m_Source2Targets) {
        count += targets.size();
    }
    return count;
}

bool ConnectPairData::Holds(const Links& links, const Ref<engine::Node>& key, const Ref<engine::Node>& value)
{
    const auto found = links.find(key);
    return found != links.end() && std::ranges::find(found->second, value) != found->second.end();
}

void ConnectPairData::Forget(Links& own, Links& partners, const Ref<engine::Node>& go)
{
    const auto found = own.find(go);
    if (found == own.end()) {
        return;
    }
    for (const Ref<engine::Node>& partner : found->second) {
        const auto back = partners.find(partner);
        // A pair added twice lists its partner twice; the first pass has then erased both back
        // entries, and perhaps the whole list.
        if (back == partners.end()) {
            continue;
        }
        std::erase(back->second, go);
        if (back->second.empty()) {
            partners.erase(back);
        }
    }
    own.erase(found);
}

} // namespace Q7::ScriptGame::City
