/*
 * Chooses the buildings for an attack out of a list fixed at construction. Select works on lists
 * sorted by repair state, which are rebuilt on the first call after SetDirty and shrink with each
 * pick; SelectOutside and SelectByCfgId read the targets afresh. All three append to the result
 * and leave its former content in place.
 */
#include "game/storm/StormGameTargetSelector.h"

#include "game/kit/utils/LRandom.h"
#include "game/storm/StormGameUtil.h"

namespace Q7::ScriptGame::StormGame {
namespace {

bool StateOf(int64_t id, RepairState& state)
{
    const IAttackTarget* target = StormTargets::FindAs<IAttackTarget>(id);
    return target && StormGameUtil::GetRepairState(*target, state);
}

} // namespace

StormGameTargetSelector::StormGameTargetSelector(TargetList targets) : m_AllTargets(std::move(targets))
{
    // Reads m_AllTargets and not the parameter, which has been moved from by now.
    StormGameUtil::FetchOutsideTargets(m_AllTargets, m_OutsideTargets);
    m_TargetsCenter = StormGameUtil::CalculateCenter(m_AllTargets);
}

void StormGameTargetSelector::RefreshStateTargets()
{
    if (!m_Dirty) {
        return;
    }
    // Until the next SetDirty a building stays in the list of its old state, even if that state
    // has changed since.
    m_Dirty = false;
    for (auto& [state, list] : m_StateTargets) {
        list.clear();
    }
    for (const int64_t id : m_AllTargets) {
        RepairState state = RepairState::Intact;
        if (StateOf(id, state)) {
            m_StateTargets[state].push_back(id);
        }
    }
}

// Moves random entries to the result until the count or the list runs out. m_RemainCount carries
// over to the next list, so the caller must set it before the first one. Erasing the entry
// prevents a second pick.
bool StormGameTargetSelector::DoSelectTarget(TargetList& list, TargetList& result)
{
    while (m_RemainCount > 0 && !list.empty()) {
        --m_RemainCount;
        const auto at = static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(list.size())));
        result.push_back(list[at]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return m_RemainCount == 0;
}

bool StormGameTargetSelector::Select(int n, TargetList& result)
{
    RefreshStateTargets();
    m_RemainCount = n;
    // Example: for n = 3 with two intact and four damaged buildings, both intact ones are taken
    // and one damaged one at random. If too few exist, the picks stay in the result although false
    // is returned.
    for (const RepairState state : {RepairState::Intact, RepairState::Damaged, RepairState::Repairing}) {
        const auto list = m_StateTargets.find(state);
        if (list != m_StateTargets.end() && DoSelectTarget(list->second, result)) {
            return true;
        }
    }
    return m_RemainCount == 0;
}

bool StormGameTargetSelector::SelectOutside(int n, TargetList& result)
{
    m_RemainCount = n;
    for (const RepairState wanted :
         {RepairState::Intact, RepairState::Damaged, RepairState::Repairing, RepairState::Broken}) {
        // A local list, so these picks do not shrink the lists of Select: both may choose the same
        // building.
        TargetList list;
        for (const int64_t id : m_OutsideTargets) {
            RepairState state = RepairState::Intact;
            if (StateOf(id, state) && state == wanted) {
                list.push_back(id);
            }
        }
        if (DoSelectTarget(list, result)) {
            return true;
        }
    }
    return m_RemainCount == 0;
}

bool StormGameTargetSelector::SelectByCfgId(int cfgId, int n, TargetList& result)
{
    bool appended = false;
    bool appendedInPass = false;
    do {
        appendedInPass = false;
        for (const int64_t id : m_AllTargets) {
            const ITarget* target = StormTargets::Find(id);
            if (target && target->TargetCfgId() == cfgId) {
                result.push_back(id);
                --n;
                appendedInPass = appended = true;
            }
        }
    } while (n > 0 && appendedInPass);
    return appended;
}

} // namespace Q7::ScriptGame::StormGame
