/*
 * Holds the server's city-wide worker data and passes its notifications on. State and health
 * messages are handed to the logic workers found in the entity registry, while system and daily
 * info are stored here and announced by events. Init takes the log-in data and registers the four
 * handlers, and DeInit unregisters them. The daily info is fetched on demand, with a dirty flag
 * that holds back repeated requests.
 */
#include "game/city/worker/CityWorkerModel.h"

#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/time/TimeUtil.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/LCityWorker.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"

#include <limits>

namespace Q7::ScriptGame::City {

using QEL::EventMgr;
using QEL::MessageMgr;

void CityWorkerModel::Init(int32_t scheduleState, const Ptr<cspb::WorkerSysInfo>& workerSysInfo)
{
    m_ScheduleState = scheduleState;
    m_WorkerSysInfo = workerSysInfo;
    m_GetWorkerDailyInfoReq = New<cspb::GetWorkerDailyInfoReq>();
    m_ReadDailyReportReq = New<cspb::ReadDailyReportReq>();
    DailyInfoDirty = true;
    // A mark left from an earlier log-in would otherwise still keep its worker closed.
    m_CloseListenCmdList.clear();
    // An empty entry lets readers use the pointer before any history has arrived; one that already
    // exists survives a repeated Init.
    if (!DailyBestDissatisfaction) {
        DailyBestDissatisfaction = New<cspb::DissatisfactionHistory>();
    }
    MessageMgr::RegisterMsg(this, &CityWorkerModel::OnWorkersState);
    MessageMgr::RegisterMsg(this, &CityWorkerModel::OnWorkerSysInfo);
    MessageMgr::RegisterMsg(this, &CityWorkerModel::OnWorkerHealth);
    MessageMgr::RegisterMsg(this, &CityWorkerModel::OnWorkerDailyInfo);
}

void CityWorkerModel::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    m_WorkerSysInfo = nullptr;
}

void CityWorkerModel::RequestWorkerDailyInfo()
{
    if (!DailyInfoDirty || !m_GetWorkerDailyInfoReq) {
        return;
    }
    // Cleared at the send, not at the reply, so several calls in a row send one request. The next
    // system info message or Init sets it again.
    DailyInfoDirty = false;
    MessageMgr::Send(*m_GetWorkerDailyInfoReq);
}

void CityWorkerModel::RequestReadDailyReport()
{
    if (!m_ReadDailyReportReq) {
        return;
    }
    m_ReadDailyReportReq->readTs = QEL::GameTime::I().Time();
    MessageMgr::Send(*m_ReadDailyReportReq);
}

void CityWorkerModel::CloseWorkerListenCmd(int64_t workerId)
{
    m_CloseListenCmdList.insert(workerId);
}

void CityWorkerModel::OpenWorkerListenCmd(int64_t workerId)
{
    // The erase count is 0 for a worker that was not closed, so the event fires only on a real
    // reopening.
    if (m_CloseListenCmdList.erase(workerId) > 0) {
        EventMgr::I().FireEvent(nullptr, Event::TEventOnOpenWorkerListenCmd{.WorkerId = workerId});
    }
}

bool CityWorkerModel::GetWorkerIsListenCmd(int64_t workerId) const
{
    return !m_CloseListenCmdList.contains(workerId);
}

void CityWorkerModel::OnWorkersState(const cspb::WorkersStateNtf& ntf)
{
    CityEntityMgr& entities = CityEntityMgr::I();
    // With the schedule state unchanged only the workers named in the message are touched, and ids
    // the registry does not know are skipped.
    if (ntf.state == m_ScheduleState) {
        for (const auto& [id, stateInfo] : ntf.workers) {
            const Ptr<LCityWorker> worker = entities.OneLCityEntity<LCityWorker>(id);
            if (worker && !worker->IsClientUnit()) {
                worker->OnWorkerStateChange(ntf.state, stateInfo, false);
            }
        }
        return;
    }
    // Stored before the workers are told, so that a listener to their events who asks this model
    // reads the new state.
    m_ScheduleState = ntf.state;
    for (const Ptr<LCityWorker>& worker : entities.AllLCityWorker()) {
        if (worker->IsClientUnit()) {
            continue;
        }
        const auto found = ntf.workers.find(worker->ID());
        // Every server worker is told, named or not, because its real state may follow the city's.
        // An unnamed one gets null and keeps the state info it has.
        worker->OnWorkerStateChange(ntf.state, found == ntf.workers.end() ? nullptr : found->second, true);
    }
    EventMgr::I().FireEvent(nullptr, Event::TEventCityScheduleStateChange{.ScheduleState = ntf.state});
}

void CityWorkerModel::OnWorkerSysInfo(const cspb::WorkerSysInfoNtf& ntf)
{
    m_WorkerSysInfo = ntf.info;
    DailyInfoDirty = true;
    EventMgr::I().FireEvent(this, Worker::TEventWorkerSysInfoChange{});
}

void CityWorkerModel::OnWorkerHealth(const cspb::WorkerHealthNtf& ntf)
{
    for (const auto& [id, healthInfo] : ntf.workers) {
        const Ptr<LCityWorker> worker = CityEntityMgr::I().OneLCityEntity<LCityWorker>(id);
        if (!worker) {
            QEL::D::Error("workerId: {0} not exist.Please check.", id);
            continue;
        }
        worker->OnWorkerHealthChange(healthInfo);
    }
    EventMgr::I().FireEvent(nullptr, Worker::TEventWorkerHealthTotalChange{});
}

void CityWorkerModel::OnWorkerDailyInfo(const Ptr<cspb::WorkerDailyInfoNtf>& ntf)
{
    m_WorkerDailyInfo = ntf;
    const int64_t startOfToday = QEL::TimeUtil::GetServerTimeByToday();
    Ptr<cspb::DissatisfactionHistory> best;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (const Ptr<cspb::DissatisfactionHistory>& entry : ntf->history) {
        // The strict comparison keeps the first of equal entries: yesterday's 1 and today's 7, 3,
        // 3 give the first 3.
        if (entry && entry->time >= startOfToday && entry->val < lowest) {
            lowest = entry->val;
            best = entry;
        }
    }
    if (best) {
        DailyBestDissatisfaction = best;
    }
    EventMgr::I().FireEvent(this, Worker::TEventWorkerDailyInfoChange{});
}

} // namespace Q7::ScriptGame::City
