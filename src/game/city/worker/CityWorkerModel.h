#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <set>

namespace cspb {
class DissatisfactionHistory;
class GetWorkerDailyInfoReq;
class ReadDailyReportReq;
class WorkerDailyInfoNtf;
class WorkerHealthNtf;
class WorkerSysInfo;
class WorkerSysInfoNtf;
class WorkersStateNtf;
} // namespace cspb

namespace Q7::ScriptGame::City {

/// The city-wide worker data of the server: the city's schedule state, hunger and dissatisfaction, today's best
/// dissatisfaction, and the workers that do not follow the server's state commands for now. Made on first use;
/// `Init` after each log-in. Main thread only.
class CityWorkerModel final : public QEL::Singleton<CityWorkerModel>
{
public:
    void Init(int32_t scheduleState, const Ptr<cspb::WorkerSysInfo>& workerSysInfo);
    void DeInit();

    int32_t GetScheduleState() const { return m_ScheduleState; }
    const Ptr<cspb::WorkerSysInfo>& GetSysInfo() const { return m_WorkerSysInfo; }
    const Ptr<cspb::WorkerDailyInfoNtf>& GetWorkerDailyInfo() const { return m_WorkerDailyInfo; }

    /// Asks for the daily info when it is dirty.
    void RequestWorkerDailyInfo();
    void RequestReadDailyReport();

    void CloseWorkerListenCmd(int64_t workerId);
    void OpenWorkerListenCmd(int64_t workerId);
    bool GetWorkerIsListenCmd(int64_t workerId) const;

    bool DailyInfoDirty = false;
    /// Today's lowest dissatisfaction; time 0 before any.
    Ptr<cspb::DissatisfactionHistory> DailyBestDissatisfaction;

private:
    friend class QEL::Singleton<CityWorkerModel>;

    void OnWorkersState(const cspb::WorkersStateNtf& ntf);
    void OnWorkerSysInfo(const cspb::WorkerSysInfoNtf& ntf);
    void OnWorkerHealth(const cspb::WorkerHealthNtf& ntf);
    void OnWorkerDailyInfo(const Ptr<cspb::WorkerDailyInfoNtf>& ntf);

    int32_t m_ScheduleState = 0;
    Ptr<cspb::WorkerSysInfo> m_WorkerSysInfo;
    std::set<int64_t> m_CloseListenCmdList;
    Ptr<cspb::WorkerDailyInfoNtf> m_WorkerDailyInfo;
    Ptr<cspb::GetWorkerDailyInfoReq> m_GetWorkerDailyInfoReq;
    Ptr<cspb::ReadDailyReportReq> m_ReadDailyReportReq;
};

} // namespace Q7::ScriptGame::City
