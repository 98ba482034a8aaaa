#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/traffic/ITrafficActor.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::Worker {

struct TEventWorkerJobStepStateChange;

/// The trail of one worker, as the city's traffic drawer asks for it: the rest of its current way. Main thread only.
class WorkerMarchLineData final : public City::ITrafficActor
{
public:
    const std::vector<base::Vector3>* TrafficPoints() const override;
    int CurTrafficIndex() const override;
    bool ShowEndPoint() const override { return false; }
    bool IsActorActive() const override { return true; }
    base::Vector3 GetPos() const override;
    /// False for good once its end time has passed.
    bool IsShow() const override;
    City::TrafficScene GetTrafficScene() const override;

    /// A duration above 0 hides it after that many seconds of real time; else it shows until removed.
    void SetIsShow(bool isShow, float duration);

    std::int64_t WorkerId = 0;

private:
    bool m_IsShow = false;
    /// Real seconds since start-up; -1 for never.
    double m_EndTime = -1;
};

/// Shows the way of each worker that sets out on a job the player gave it, until its job step changes again. Lives
/// while the worker module's systems are composed. Main thread only.
class WorkerMarchLineSystem final : public Object
{
public:
    /// Starts listening.
    WorkerMarchLineSystem();
    /// Stops listening and takes every trail off the city.
    void DeInit();

    /// A duration above 0 hides the trail after that many seconds of real time; -1 never.
    void OpenMarchLine(std::int64_t workerId, float duration);
    void CloseMarchLine(std::int64_t workerId);
    bool HasMarchLine(std::int64_t workerId) const { return m_WorkerMarchLineData.contains(workerId); }

private:
    void OnJobStepStateChange(const TEventWorkerJobStepStateChange& event);
    /// Takes the line off the traffic and puts its record back for reuse.
    void OnDataRelease(const Ptr<WorkerMarchLineData>& data);

    OrderedMap<std::int64_t, Ptr<WorkerMarchLineData>> m_WorkerMarchLineData;
    /// Records kept for reuse.
    std::vector<Ptr<WorkerMarchLineData>> m_DataPool;
};

} // namespace Q7::ScriptGame::Worker
