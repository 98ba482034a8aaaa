#pragma once

#include "base/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/city/path/PathTypes.h"
#include "game/city/worker/WorkerModelHandle.h"
#include "game/weather/WeatherUtils.h"
#include "game/workers/WorkerTypes.h"
#include "game/workers/common/WorkerPathFindExtend.h"
#include "script/trees/CustomAction.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Worker {

class WorkerActionModel;

/// Some workers say one of these lines, for this long; the dialog bubbles show them. Listeners copy what they keep.
struct TEventWorkerTalk
{
    std::vector<std::int64_t> Workers;
    std::vector<std::string> Contents;
    std::int64_t DurationMs = 0;
};

/// The base of the nodes that act on one worker, named by the tree's "WorkerId". Main thread only.
class WorkerAction : public CustomAction
{
public:
    Shared<std::int64_t> WorkerId;

protected:
    std::int64_t CurWorkerId() const { return WorkerId.Value(); }
    /// None once the worker has gone. Kept from frame to frame while the tree names the same worker, looked up again
    /// only after the registry or a worker's models changed: a routine asks for it in every frame that it runs.
    WorkerActionModel* ActionModel() const;
    /// Running while the worker's action plays, a success once it is idle again, a failure once the worker has gone.
    TaskStatus UntilActionEnds() const;
    /// The node has ended, or was aborted.
    bool IsEnd() const { return Status() == TaskStatus::Success || Status() == TaskStatus::Failure; }

    /// Counts the node's starts, so that a late answer of an earlier run is dropped.
    std::uint64_t m_RunId = 0;
    /// Whether an answer that comes now still belongs to the running start.
    bool IsCurrentRun(std::uint64_t runId) const { return runId == m_RunId && !IsEnd(); }

private:
    mutable City::WorkerModelHandle<WorkerActionModel> m_Model;
    mutable std::int64_t m_ModelOf = 0;
};

/// Runs the worker to a place that its type picks, and succeeds when it stands there. Fails without a way.
class WorkerMove : public WorkerAction
{
public:
    enum class ActionNodeType : std::int32_t
    {
        ToEntity = 0,
        ToBuildOutSide = 1,
        RunOneBlockToBuild = 2,
        ToCanteenEntrance = 3,
        ToRandomEmpty = 4,
    };

    Shared<std::int64_t> TargetEntityId;
    ActionNodeType m_ActionNodeType = ActionNodeType::ToEntity;

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    Task<> Move(std::uint64_t runId);
    void OnPath(std::uint64_t runId, const std::optional<WorkerPath>& path, base::Vector3 target);

    bool m_IsPathFindFinish = false;
    TaskStatus m_Status = TaskStatus::Running;
};

/// Walks or runs the worker to a position of the tree, or puts it there at once; it then faces `LookTargetPos`.
class WorkerMoveAlong : public WorkerAction
{
public:
    Shared<base::Vector3> MoveTargetPos;
    Shared<base::Vector3> LookTargetPos;
    bool IsWalk = false;
    bool IsFlash = false;
    FindPathCostMapType CostMapType = FindPathCostMapType::Normal;

protected:
    void OnCustomAwake() override;
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    Task<> Move(std::uint64_t runId);

    bool m_IsPathFinding = false;
    bool m_Failed = false;
    City::PathCostMapRef m_CostMap;
};

/// A worker on a building site: it knocks, runs to another board of the site, knocks again, until the tree stops it.
/// It fails when no way leads to the next board.
class WorkerBuild : public WorkerAction
{
public:
    Shared<std::int64_t> TargetBuildId;
    float KnockTotalTime = 3.0F;

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    void KnockStart();
    void KnockUpdate(float dt);
    void RandomRunStart();
    Task<> RandomRun(std::uint64_t runId);
    void RandomRunUpdate();

    int m_BuildTotalTime = 0;
    float m_CurBuildTime = 0;
    float m_CurKnockTime = 0;
    bool m_IsKnock = false;
    bool m_IsRandomRun = false;
    bool m_IsFindPath = false;
    TaskStatus m_Status = TaskStatus::Running;
};

/// Walks one of a building's interaction routes, inwards or out, and plays what the building's record says there.
/// Fails when the building has no record.
class WorkerBuildInteraction : public WorkerAction
{
public:
    Shared<std::int64_t> TargetEntityId;
    bool ExitInteraction = false;
    /// 0 for the first route, any other value for the second.
    std::int32_t InfoIndex = 0;

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    void Play();

    bool m_HasRecord = false;
    /// The building is no longer there.
    bool m_IsGone = false;
};

/// Sends one of the job's requests, and succeeds.
class WorkerRequest : public WorkerAction
{
public:
    enum class ActionNodeType : std::int32_t
    {
        RequestBuildReady = 0,
        RequestBuildBuild = 1,
        RequestGather = 2,
        RequestArriveInteraction = 3,
        ClientRequestArriveBuild = 4,
        ClientRequestLeaveBuild = 5,
    };

    Shared<std::int64_t> TargetEntityId;
    ActionNodeType m_ActionNodeType = ActionNodeType::RequestBuildReady;

protected:
    void OnCustomStart() override;
};

/// Puts the worker into one of its actions and succeeds when the action has ended.
class WorkerWork : public WorkerAction
{
public:
    /// Wins over the setting when it is not 0.
    Shared<std::int32_t> WorkerActionId;
    WorkerActionState WorkerAction = WorkerActionState::None;

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;
};

/// Tells the job that started the tree which step it has reached.
class WorkerJobStepEvent : public WorkerAction
{
public:
    Shared<std::int64_t> TargetId;
    ::Q7::ScriptGame::Worker::JobStepState JobStepState = JobStepState::None;

protected:
    void OnCustomStart() override;
};

/// Makes a few of the filtered workers say one of the lines.
class WorkerBubbleDialogAction : public CustomAction
{
public:
    WorkerFilterType FilterType = WorkerFilterType::AllWorkers;
    std::int32_t WorkerCount = 0;
    std::int32_t DialogDurationMs = 3000;
    std::vector<std::string> TalkContents;
    bool FinishImmediately = false;

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    double m_EndTime = 0;
};

/// Sets the weather and the time of day, or gives them back to the server.
class CustomWeatherAction : public CustomAction
{
public:
    bool SyncServerWeather = false;
    bool SyncServerDayNight = false;
    WeatherUtils::WeatherType Weather = WeatherUtils::WeatherType::Normal;
    std::int32_t DayNightHour = 0;
    bool EnableDayNightUpdate = true;

protected:
    void OnCustomStart() override;
};

} // namespace Q7::ScriptGame::Worker
