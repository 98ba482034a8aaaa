/*
 * Starts the sets of a list as their times come, at most one per update. OnInit copies the list
 * out of the set's variables, Start sorts that copy, and Update walks it with an index and a
 * clock. Without a list the act finishes in Start.
 */
#include "actors/acts/ActPlayablesRunner.h"

#include "actors/acts/ActKindData.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActSet.h"

#include <algorithm>

namespace Q7::ScriptCore {

const ActKind* ActPlayablesRunnerData::GetActType() const
{
    return &ActKindOf<ActPlayablesRunner>("ActPlayablesRunner");
}

void ActPlayablesRunner::OnInit(ActSet& actSet, const ActData&)
{
    m_Index = 0;
    m_Time = 0;
    m_Playables.clear();
    m_HasList = false;
    const auto found = actSet.EnvironmentVariables.find(ActConst::CActEvPlayables);
    if (found == actSet.EnvironmentVariables.end()) {
        return;
    }
    if (const auto playables = found->second.GetValue<Ptr<ActPlayables>>(nullptr, true)) {
        m_Playables = playables->playables;
        m_HasList = true;
    }
}

bool ActPlayablesRunner::Start()
{
    if (!m_HasList || m_Playables.empty()) {
        return true;
    }
    m_Index = 0;
    m_Time = 0;
    std::sort(m_Playables.begin(), m_Playables.end(),
              [](const ActPlayable& left, const ActPlayable& right) { return ActPlayable::Compare(left, right) < 0; });
    return false;
}

// The clock is compared before it advances: with entries at 0, 0 and 1 s and steps of 0.5 s, three
// updates find 0, 0.5 and 1.0, and each starts one entry.
bool ActPlayablesRunner::Update(const TimeDeltaInfo& info)
{
    if (m_Index >= static_cast<std::int32_t>(m_Playables.size())) {
        return true;
    }
    const ActPlayable& current = m_Playables[m_Index];
    if (m_Time >= current.time) {
        if (current.enable && current.actSetData) {
            Ptr<ActSet> started;
            if (ActMgr::StartActSet(current.actSetData->Name, started) != ActMgr::Invalid) {
                // Written after the start, because starting initialises the set and blanks its
                // CommonInfo.
                started->CommonInfo = current.actCommonInfo;
            }
        }
        // A disabled entry or a failed start uses up its turn too.
        ++m_Index;
        if (m_Index >= static_cast<std::int32_t>(m_Playables.size())) {
            return true;
        }
    }
    m_Time += info.DeltaTime;
    return false;
}

} // namespace Q7::ScriptCore
