/*
 * Keeps one process-wide map from id to target, holding plain pointers that it does not own, so
 * each target must be removed before it dies.
 */
#include "game/storm/StormTargets.h"

#include <map>

namespace Q7::ScriptGame::StormGame::StormTargets {
namespace {

std::map<int64_t, ITarget*>& All()
{
    static std::map<int64_t, ITarget*> targets;
    return targets;
}

} // namespace

void Add(int64_t id, ITarget& target)
{
    All()[id] = &target;
}

void Remove(int64_t id, const ITarget& target)
{
    // The pointer is compared too: if a newer target took over the id, the old one's late removal
    // leaves it registered.
    const auto found = All().find(id);
    if (found != All().end() && found->second == &target) {
        All().erase(found);
    }
}

ITarget* Find(int64_t id)
{
    const auto found = All().find(id);
    return found == All().end() ? nullptr : found->second;
}

} // namespace Q7::ScriptGame::StormGame::StormTargets
