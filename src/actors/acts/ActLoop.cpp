/*
 * Appends the same act to the bound set a given number of times, spaced by an interval. Start adds
 * the first pass at once and Update adds the rest. The loop ends with its last append and does not
 * wait for the appended acts to finish.
 */
#include "actors/acts/ActLoop.h"

#include "actors/acts/ActKindData.h"
#include "actors/acts/ActSet.h"

namespace Q7::ScriptCore {

const ActKind* ActLoopData::GetActType() const
{
    return &ActKindOf<ActLoop>("ActLoop");
}

void ActLoop::OnInit(ActSet&, const ActData& actData)
{
    m_Time = 0;
    m_IntervalTime = 0;
    m_LoopTime = 0;
    m_CurTime = 0;
    m_LoopAct = nullptr;
    if (const auto* data = dynamic_cast<const ActLoopData*>(&actData)) {
        m_LoopAct = data->actData;
        m_LoopTime = data->loopTime;
        m_IntervalTime = data->intervalTime;
    }
}

bool ActLoop::Start()
{
    if (!Enable()) {
        return true;
    }
    m_Time = 0;
    m_CurTime = 0;
    return !StartLoop();
}

bool ActLoop::StartLoop()
{
    if (m_LoopTime < 1) {
        return false;
    }
    CreateAct();
    return true;
}

void ActLoop::CreateAct()
{
    ++m_CurTime;
    BindActSet->AppendAct(m_LoopAct, {});
}

bool ActLoop::Update(const TimeDeltaInfo& info)
{
    // Subtracting the interval instead of zeroing the clock carries the remainder over. With 3
    // passes, an interval of 1 and steps of 0.6, passes two and three come on the third and fifth
    // updates, and the fifth also ends the loop.
    if (m_CurTime < m_LoopTime && m_Time > m_IntervalTime) {
        m_Time -= m_IntervalTime;
        CreateAct();
    }
    const bool finished = m_CurTime >= m_LoopTime;
    m_Time += info.DeltaTime;
    return finished;
}

} // namespace Q7::ScriptCore
