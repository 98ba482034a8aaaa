/*
 * Keeps one record per interaction unit, keyed by unit id, and moves it along as the server
 * reports. A tap enters through StartInteractMove, which only sends a request; the start notice
 * then writes the record, and the arrival notice zeroes its start time and sets its duration. A
 * unit's state is worked out from that record rather than stored. Both notices write first and end
 * in NotifyInteractStateUpdate, because the render entity redraws its bubble from the state it
 * reads back. Refugee boats also get client-made worker entities built and removed here. Init has
 * to run before a request is sent, since it creates the reused message.
 */
#include "game/city/rescue/CityInteractionMgr.h"

#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/rescue/RCityInteraction.h"
#include "game/city/rescue/RCityRefugee.h"
#include "game/city/rescue/RescueEvents.h"
#include "game/hud/locator/CityLocatorTrigger.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {
namespace {

// Table is a config table whose rows carry an InteractTime. Get is reached only for an id that the
// table contains; a missing row gives the 2000 ms default.
template <class Table>
int64_t InteractTimeOf(int32_t cfgId)
{
    typename Table::Container& table = Table::I();
    return table.Contains(cfgId) ? table.Get(cfgId)->InteractTime : CityInteractionMgr::DefaultInteractTimeMs;
}

} // namespace

void CityInteractionMgr::Init(const Ptr<cspb::OnlineInteractionNtf>& ntf)
{
    // One message object serves all sends. DeInit leaves it in place, so a later Init keeps it.
    if (!m_StartInteractionMoveReq) {
        m_StartInteractionMoveReq = New<cspb::StartInteractionMoveReq>();
    }
    if (ntf) {
        // A unit listed twice keeps its last entry. An entry whose startInteractTime is 0 reads as
        // Interacting at once, with remainTime as what is left.
        for (const Ptr<cspb::OnlineInteractionInfo>& info : ntf->interactions) {
            m_InteractInfos.insert_or_assign(info->unitID, InteractingInfo{.UnitId = info->unitID,
                                                                           .StartMoveTime = info->startInteractTime,
                                                                           .RemainTime = info->remainTime});
        }
    }
    // The edge arrow points only at interactions that nobody walks to or works at.
    CityLocatorTrigger::Sources.IsFreeInteraction = [](int64_t unitId) {
        InteractingInfo info;
        // The entity test is needed because a unit without a record also reads as None: an id that
        // is no interaction must not count as a free one.
        return CityEntityMgr::I().OneRCityEntity<RCityInteraction>(unitId) &&
               I().GetUnitInteractState(unitId, info) == InteractState::None;
    };
    MessageMgr::RegisterMsg(this, &CityInteractionMgr::OnWorkerArriveInteractionNtf);
    MessageMgr::RegisterMsg(this, &CityInteractionMgr::OnStartInteractionMoveNtf);
    MessageMgr::RegisterMsg(this, &CityInteractionMgr::OnInteractionBoxFinishNtf);
}

void CityInteractionMgr::DeInit()
{
    // The hook calls back into this manager, so it goes before the records do.
    CityLocatorTrigger::Sources.IsFreeInteraction = nullptr;
    m_InteractInfos.clear();
    MessageMgr::UnregisterMsg(this);
}

// The start time doubles as the state flag. A record with StartMoveTime 5000 is Moving; once the
// arrival sets it to 0 the same record is Interacting. `info` is overwritten on both paths, blank
// when there is no record, so a caller never reads stale values from it.
InteractState CityInteractionMgr::GetUnitInteractState(int64_t unitId, InteractingInfo& info) const
{
    const InteractingInfo* found = m_InteractInfos.Find(unitId);
    if (!found) {
        info = InteractingInfo{};
        return InteractState::None;
    }
    info = *found;
    return found->StartMoveTime < 1 ? InteractState::Interacting : InteractState::Moving;
}

// The two refusals differ in `resultMsg`: a unit that has a record returns false with an empty
// text, so the tap shows no tip, while a lack of free workers fills it. True means only that the
// request was sent; the record waits for the server's start notice.
bool CityInteractionMgr::StartInteractMove(int64_t unitId, std::string& resultMsg)
{
    resultMsg.clear();
    if (m_InteractInfos.contains(unitId)) {
        return false;
    }
    int64_t worker = 0;
    if (!Worker::WorkerMgr::I().FindOneFreeWorker(worker)) {
        resultMsg = LocalizationMgr::ToLocalization("LC_TIP_worker_not_enough");
        return false;
    }
    RequestStartInteractMove(unitId, worker, StartMoveTimeoutMs);
    return true;
}

void CityInteractionMgr::RequestStartInteractMove(int64_t unitId, int64_t workerId, int32_t timeOut)
{
    // The shared message is overwritten in place, so whoever holds it through the
    // StartInteractionMoveReq accessor sees these values change.
    m_StartInteractionMoveReq->unitID = unitId;
    m_StartInteractionMoveReq->workerID = workerId;
    m_StartInteractionMoveReq->timeout = timeOut;
    MessageMgr::Send(m_StartInteractionMoveReq);
}

// The kind picks the table in which cfgId is looked up; treasures and short gathers share the box
// table. A box row with an InteractTime of 5000 gives 5000, and an id without a row gives 2000.
int64_t CityInteractionMgr::GetInteractTimeMs(int32_t unitType, int32_t cfgId)
{
    const XCfg::CityUnitType& types = XCfg::CityUnitType::I();
    if (unitType == types.Refugee()) {
        return InteractTimeOf<XCfg::CityUnitRefugee>(cfgId);
    }
    if (unitType == types.Treasure() || unitType == types.ShortGather()) {
        return InteractTimeOf<XCfg::CityUnitBox>(cfgId);
    }
    if (unitType == types.Shark()) {
        return InteractTimeOf<XCfg::CityUnitShark>(cfgId);
    }
    if (unitType == types.DriftBuilding()) {
        return InteractTimeOf<XCfg::CityUnitDriftBuilding>(cfgId);
    }
    return DefaultInteractTimeMs;
}

// The pointer leads into the refugee entity's own node map or its default node. Use it at once: it
// does not outlive the entity, and InitWorkerAnimNodes rebuilds the map.
const AnimNodeConfig::AnimNode* CityInteractionMgr::GetRefugeeWorkerAnimNode(int64_t unitId, int64_t workerId) const
{
    const Ptr<RCityRefugee> refugee = CityEntityMgr::I().OneRCityEntity<RCityRefugee>(unitId);
    return refugee ? &refugee->GetWorkerAnimNode(workerId) : nullptr;
}

void CityInteractionMgr::CreateRefugeeWorkers(int64_t id, const cspb::WorkerRefugeeProp& refugeeProp)
{
    for (const Ptr<cspb::WorkerRefugeeInfo>& refugee : refugeeProp.refugees) {
        CityEntityMgr::I().CreateEntity(GenRefugeeWorkerUnitInfo(id, *refugee), true);
    }
}

void CityInteractionMgr::DestroyRefugeeWorkers(const cspb::WorkerRefugeeProp& refugeeProp)
{
    CityEntityMgr& entities = CityEntityMgr::I();
    for (const Ptr<cspb::WorkerRefugeeInfo>& refugee : refugeeProp.refugees) {
        const Ptr<LCityEntity> worker = entities.OneLCityEntity(refugee->workerUnitID);
        // An id without a logic entity still goes to DeleteEntity, while an entity that has no
        // UnitInfo is left alone.
        if (!worker || (worker->UnitInfo && worker->UnitInfo->IsClientUnit)) {
            entities.DeleteEntity(refugee->workerUnitID, false);
        }
    }
}

// Two ids meet here: `id` is the boat and becomes the worker's assigned unit, while the worker's
// own id is workerUnitID, the key under which the boat files its nodes and by which the worker is
// deleted later.
Ptr<cspb::CityUnitInfo> CityInteractionMgr::GenRefugeeWorkerUnitInfo(int64_t id,
                                                                     const cspb::WorkerRefugeeInfo& refugeeInfo)
{
    const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
    // DestroyRefugeeWorkers deletes an existing worker only if it carries this mark.
    unit->IsClientUnit = true;
    unit->unitID = refugeeInfo.workerUnitID;
    unit->unitType = XCfg::CityUnitType::I().Worker();
    unit->cfgID = refugeeInfo.workerCfgID;
    unit->property = New<cspb::CityPropertyUnion>();
    const Ptr<cspb::CityWorkerProp> worker = New<cspb::CityWorkerProp>();
    worker->imageCfgID = refugeeInfo.imageCfgID;
    worker->nameCfgID = refugeeInfo.nameCfgID;
    worker->healthInfo = New<cspb::WorkerHealthInfo>();
    worker->stateInfo = New<cspb::WorkerStateInfo>();
    worker->stateInfo->assignedUnitID = id;
    worker->stateInfo->specialState = XCfg::ScheduleState::I().Working();
    worker->stateInfo->workType = XCfg::WorkerWorkType::I().Interaction();
    unit->property->worker = worker;
    return unit;
}

void CityInteractionMgr::NotifyInteractStateUpdate(int64_t unitId)
{
    if (const Ptr<RCityEntity> entity = CityEntityMgr::I().OneRCityEntity(unitId)) {
        entity->EntityInfoChanged();
    }
    // Fired even when the unit has no render entity, so listeners hear of the change regardless.
    EventMgr::I().FireEvent(this, Event::TEventCityInteractionStateChange{.UnitId = unitId});
}

void CityInteractionMgr::OnStartInteractionMoveNtf(const cspb::StartInteractionMoveNtf& ntf)
{
    // A repeated notice replaces the record and restarts its time. RemainTime stays 0 until the
    // arrival fills it in.
    m_InteractInfos.insert_or_assign(
        ntf.unitID, InteractingInfo{.UnitId = ntf.unitID, .StartMoveTime = GameTime::I().Time(), .RemainTime = 0});
    Worker::WorkerJobCommandMgr::I().CommandExecute(Worker::CommandType::Rescue, ntf.workerID, ntf.unitID,
                                                    Worker::CommandSource::Player);
    NotifyInteractStateUpdate(ntf.unitID);
}

void CityInteractionMgr::OnWorkerArriveInteractionNtf(const cspb::WorkerArriveInteractionNtf& ntf)
{
    InteractingInfo* info = m_InteractInfos.Find(ntf.unitID);
    const Ptr<LCityEntity> entity = CityEntityMgr::I().OneLCityEntity(ntf.unitID);
    // The duration depends on the unit's type and row, so both the record and the logic entity are
    // needed; without either the record stays as it was.
    if (info && entity) {
        info->StartMoveTime = 0;
        info->RemainTime = GetInteractTimeMs(entity->UnitType(), entity->CfgID());
    }
    NotifyInteractStateUpdate(ntf.unitID);
}

void CityInteractionMgr::OnInteractionBoxFinishNtf(const cspb::InteractionBoxFinishNtf& ntf)
{
    const Ptr<LCityEntity> entity = CityEntityMgr::I().OneLCityEntity(ntf.unitID);
    // The entity serves only as the place from which the rewards fly; the unit's record is not
    // touched.
    if (entity && !ntf.rewards.empty()) {
        FlyIcon::FlyIconMgr::I().ShowFromScene(ntf.rewards, entity->PlaceInfo.CenterPosition());
    }
}

} // namespace Q7::ScriptGame::City
