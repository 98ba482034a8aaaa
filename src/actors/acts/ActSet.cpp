/*
 * Runs the acts of one set. Timed, event and appended data all become acts in m_ExecutingActs,
 * each started as it joins. Update ends the acts that finished earlier, updates the rest, advances
 * the live time and then tries the next timed datum. ActMgr calls Init before a run, Update until
 * ShouldEnded holds, then End. Acts and listeners can call back into the set, so the walks go
 * backwards with a bounds check or over a copy.
 */
#include "actors/acts/ActSet.h"

#include "actors/acts/Act.h"
#include "actors/acts/ActMgr.h"
#include "core/log/D.h"

namespace Q7::ScriptCore {

SpeedControlType ActSet::TimeType() const
{
    return m_RefActSetData ? m_RefActSetData->speedControlType : SpeedControlType::Constant;
}

// ActMgr also passes 0 and null to empty a pending set before pooling it: without data the name is
// empty and ShouldEnded holds at once.
void ActSet::Init(std::int64_t cookieValue, Ptr<ActSetData> data)
{
    Cookie = cookieValue;
    // A reused set starts as a new one would; the starter writes what the run is about.
    CommonInfo = {};
    m_RefActSetData = std::move(data);
    ActSetDataName = m_RefActSetData ? m_RefActSetData->Name : std::string();
    ResetData();
}

// Drops the acts without ending or pooling them, so they must be gone already, as after End.
void ActSet::ResetData()
{
    m_LiveTime = 0;
    m_IsCanceled = false;
    m_NextStaticTriggerActIndex = 0;
    m_ExecutingActs.clear();
    EnvironmentVariables.clear();
    EventHandler.RemoveAllListener();
}

void ActSet::StartAct(Act& act)
{
    const bool finished = act.Start();
    // A flag set during Start is kept even when Start returns false. An act that finishes here is
    // ended by the next Update.
    act.IsFinished = act.IsFinished || finished;
    act.IsStarted = true;
}

void ActSet::Update(const TimeDeltaInfo& info)
{
    // Backwards, so that an erase does not shift the acts still to visit, and acts added during
    // the walk wait for the next update.
    for (auto i = static_cast<std::ptrdiff_t>(m_ExecutingActs.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<std::ptrdiff_t>(m_ExecutingActs.size())) {
            continue;
        }
        const Ptr<Act> act = m_ExecutingActs[i];
        if (act->IsFinished && !act->IsEnded) {
            // Out of the list first: a listener of its end may cancel the set, which walks the list.
            m_ExecutingActs.erase(m_ExecutingActs.begin() + i);
            act->End(false);
            act->IsEnded = true;
            ActMgr::DestroyAct(act);
        } else if (!act->IsEnded) {
            act->IsFinished = act->Update(info);
        }
    }
    m_LiveTime += info.DeltaTime;
    UpdateStaticTriggerActs();
}

// Tries one datum per update, in list order: three acts due at 0 s start over three updates, and a
// datum listed behind a later one waits for it.
void ActSet::UpdateStaticTriggerActs()
{
    if (!m_RefActSetData) {
        return;
    }
    const std::vector<Ptr<ActData>>& timed = m_RefActSetData->staticTimeTriggerActs;
    if (m_NextStaticTriggerActIndex >= static_cast<std::int32_t>(timed.size())) {
        return;
    }
    const Ptr<ActData>& data = timed[m_NextStaticTriggerActIndex];
    if (!(m_LiveTime > data->trigger.time)) {
        return;
    }
    // Advanced before the checks below, so that a skipped datum is used up; otherwise a cancelled
    // set would stick at it and not end.
    ++m_NextStaticTriggerActIndex;
    if (m_IsCanceled && !data->createWhenCanceled) {
        return;
    }
    const Ptr<Act> act = ActMgr::CreateAct(*this, data);
    if (!act) {
        return;
    }
    m_ExecutingActs.push_back(act);
    StartAct(*act);
}

// Cancelling does not skip the timed data: a set cancelled at 1 s with a datum at 5 s lives until
// its time passes 5 s.
bool ActSet::ShouldEnded() const
{
    const auto timedCount = m_RefActSetData ? m_RefActSetData->staticTimeTriggerActs.size() : 0;
    return m_NextStaticTriggerActIndex >= static_cast<std::int32_t>(timedCount) && m_ExecutingActs.empty();
}

void ActSet::End()
{
    DestroyActs();
    ActHelper::OnActSetEnd(*this, CommonInfo.id);
}

void ActSet::Cancel()
{
    m_IsCanceled = true;
    for (auto i = static_cast<std::ptrdiff_t>(m_ExecutingActs.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<std::ptrdiff_t>(m_ExecutingActs.size())) {
            continue;
        }
        const Ptr<Act> act = m_ExecutingActs[i];
        // Acts without this flag stay listed, and Update goes on driving them.
        if (act->StopWhenCancel) {
            m_ExecutingActs.erase(m_ExecutingActs.begin() + i);
        }
        act->Cancel();
    }
}

void ActSet::AppendAct(const Ptr<ActData>& actData, const ActInnerTarget& innerTarget)
{
    // A pending set is not playing yet, so appending to it does nothing; a cancelled set that
    // winds down still takes acts.
    if (!actData || !ActMgr::IsActSetPlaying(Cookie, {})) {
        return;
    }
    const ActKind* kind = actData->ActType();
    if (!kind) {
        QEL::D::I().Warning("[ActMgr] act data of set {0} names no act kind", ActSetDataName);
        return;
    }
    const Ptr<Act> act = ActMgr::GetPooledAct(*kind);
    // Set before Init, which is why the act comes uninitialised from GetPooledAct and not from
    // CreateAct.
    act->InnerTarget = innerTarget;
    act->Init(*this, actData);
    m_ExecutingActs.push_back(act);
    StartAct(*act);
}

void ActSet::TriggerEvent(ActEventTriggerType eventTriggerType, const Variables* param)
{
    TriggerEventActData(eventTriggerType, param);
}

void ActSet::TriggerEventActData(ActEventTriggerType eventTriggerType, const Variables* param)
{
    if (!m_RefActSetData) {
        return;
    }
    const auto found = m_RefActSetData->eventTriggerActs.find(eventTriggerType);
    if (found == m_RefActSetData->eventTriggerActs.end()) {
        return;
    }
    // Written before the acts are made, so that their OnInit can read the values, which then stay
    // for later acts. An event without data has returned above and writes nothing.
    if (param) {
        for (const auto& [key, value] : *param) {
            EnvironmentVariables.insert_or_assign(key, value);
        }
    }
    // The data outlive the walk: the set's data hold them.
    const std::vector<Ptr<ActData>> data = found->second;
    for (const Ptr<ActData>& datum : data) {
        if (m_IsCanceled && !datum->createWhenCanceled) {
            continue;
        }
        const Ptr<Act> act = ActMgr::CreateAct(*this, datum);
        QEL::D::I().Assert(act != nullptr, "");
        if (!act) {
            continue;
        }
        m_ExecutingActs.push_back(act);
        StartAct(*act);
    }
}

void ActSet::TriggerExternalEvent(ActExternalEventTriggerType triggerType)
{
    const std::vector<Ptr<Act>> running = m_ExecutingActs;
    for (const Ptr<Act>& act : running) {
        if (auto* receiver = dynamic_cast<IActReceiveExternalEvent*>(act.Get())) {
            receiver->ReceiveEvent(triggerType);
        }
    }
}

void ActSet::DestroyActs()
{
    const std::vector<Ptr<Act>> running = std::move(m_ExecutingActs);
    m_ExecutingActs.clear();
    for (const Ptr<Act>& act : running) {
        // An act whose own Start ends the set is listed but not yet marked as started; it is
        // pooled without End.
        if (act->IsStarted && !act->IsEnded) {
            act->End(true);
            act->IsEnded = true;
        }
        ActMgr::DestroyAct(act);
    }
}

// One object serves the events of every set, so its values last only until the next event.
// hitIndex is written for hits alone.
ActResultInfo& ActHelper::SharedResult()
{
    static ActResultInfo s_ActResultInfo;
    return s_ActResultInfo;
}

void ActHelper::OnActSetEnd(ActSet& actSet, std::int64_t id)
{
    ActResultInfo& result = SharedResult();
    result.actResultType = ActResultType::Success;
    result.id = id;
    result.actSetCookie = actSet.Cookie;
    actSet.EventHandler.TriggerEvent(ActSetEventType::End, result);
}

void ActHelper::OnActionEnd(ActSet& actSet, std::int64_t id)
{
    ActResultInfo& result = SharedResult();
    result.actResultType = ActResultType::Success;
    result.id = id;
    result.actSetCookie = actSet.Cookie;
    actSet.EventHandler.TriggerEvent(ActSetEventType::ActionEnd, result);
}

void ActHelper::OnHitTarget(ActSet& actSet, std::int64_t id, std::int32_t index, ActResultType actResultType)
{
    // Comes before the result is filled, as the acts started here can raise events that overwrite
    // the shared object.
    actSet.TriggerEvent(ActEventTriggerType::SkillHit);
    ActResultInfo& result = SharedResult();
    result.actResultType = actResultType;
    result.hitIndex = index;
    result.id = id;
    result.actSetCookie = actSet.Cookie;
    actSet.EventHandler.TriggerEvent(ActSetEventType::HitTarget, result);
}

} // namespace Q7::ScriptCore
