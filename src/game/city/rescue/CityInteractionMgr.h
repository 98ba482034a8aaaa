#pragma once

#include "base/containers/OrderedMap.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"
#include "game/kit/utils/CustomFollow.h"

#include <cstdint>
#include <string>

namespace cspb {
class CityUnitInfo;
class InteractionBoxFinishNtf;
class OnlineInteractionNtf;
class StartInteractionMoveNtf;
class StartInteractionMoveReq;
class WorkerArriveInteractionNtf;
class WorkerRefugeeInfo;
class WorkerRefugeeProp;
} // namespace cspb

namespace Q7::ScriptGame::City {

/// Where a worker stands with an interaction unit: none sent yet, on the way, or there.
enum class InteractState : int32_t
{
    None = 0,
    Moving = 1,
    Interacting = 2,
};

/// One interaction under way: when its worker set out (0 once it has arrived, in ms of game time), and how long the
/// interaction lasts from the arrival, or as it was left at log-in.
struct InteractingInfo
{
    int64_t UnitId = 0;
    int64_t StartMoveTime = 0;
    int64_t RemainTime = 0;
};

/// The short-lived units that a worker deals with: treasures, small piles and refugees. Sends a free worker when the
/// player taps one, follows the server's notices of its setting out and arrival, flies the rewards, and puts the
/// refugees' own client-side workers on their boat. Records are never dropped one by one. Main thread only.
class CityInteractionMgr final : public QEL::Singleton<CityInteractionMgr>
{
public:
    static constexpr int32_t StartMoveTimeoutMs = 30000;
    static constexpr int64_t DefaultInteractTimeMs = 2000;
    static constexpr int64_t FloatTipDisplayKey = 15111053;

    /// Applies the online snapshot (none stores nothing) and follows the server.
    void Init(const Ptr<cspb::OnlineInteractionNtf>& ntf);
    void DeInit();

    InteractState GetUnitInteractState(int64_t unitId, InteractingInfo& info) const;
    /// Sends a free worker unless one was sent already; false, with the text to show, when none is free.
    bool StartInteractMove(int64_t unitId, std::string& resultMsg);
    void RequestStartInteractMove(int64_t unitId, int64_t workerId, int32_t timeOut);
    /// The row's interaction time for the unit's kind; 2000 for other kinds and for a missing row.
    static int64_t GetInteractTimeMs(int32_t unitType, int32_t cfgId);
    /// The node that a refugee's worker stands on; none when the unit is no refugee.
    const AnimNodeConfig::AnimNode* GetRefugeeWorkerAnimNode(int64_t unitId, int64_t workerId) const;

    void CreateRefugeeWorkers(int64_t id, const cspb::WorkerRefugeeProp& refugeeProp);
    /// Deletes the client-side ones; a worker whose record came from the server stays.
    void DestroyRefugeeWorkers(const cspb::WorkerRefugeeProp& refugeeProp);
    static Ptr<cspb::CityUnitInfo> GenRefugeeWorkerUnitInfo(int64_t id, const cspb::WorkerRefugeeInfo& refugeeInfo);
    /// Brings the unit's render entity up to date and tells the listeners.
    void NotifyInteractStateUpdate(int64_t unitId);

    /// The request as last sent.
    const Ptr<cspb::StartInteractionMoveReq>& StartInteractionMoveReq() const { return m_StartInteractionMoveReq; }

private:
    void OnStartInteractionMoveNtf(const cspb::StartInteractionMoveNtf& ntf);
    void OnWorkerArriveInteractionNtf(const cspb::WorkerArriveInteractionNtf& ntf);
    void OnInteractionBoxFinishNtf(const cspb::InteractionBoxFinishNtf& ntf);

    OrderedMap<int64_t, InteractingInfo> m_InteractInfos;
    Ptr<cspb::StartInteractionMoveReq> m_StartInteractionMoveReq;
};

} // namespace Q7::ScriptGame::City
