#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityTypes.h"
#include "game/workers/WorkerTypes.h"
#include "script/camera/ShakeScheme.h"
#include "script/trees/CustomAction.h"
#include "script/trees/CustomConditional.h"

#include <cstdint>
#include <vector>

namespace QEL {
class VibrationScheme;
} // namespace QEL

namespace Q7::ScriptGame::Worker {

class WorkerActionModel;

/// The base of the tests of one worker, named by the tree's "WorkerId". Each succeeds when its test holds.
class WorkerCondition : public CustomConditional
{
public:
    Shared<std::int64_t> WorkerId;

protected:
    TaskStatus OnCustomUpdate() final { return CheckCondition() ? TaskStatus::Success : TaskStatus::Failure; }
    virtual bool CheckCondition() = 0;

    std::int64_t CurWorkerId() const { return WorkerId.Value(); }
    /// None once the worker has gone.
    WorkerActionModel* ActionModel() const;
};

class CheckWorkerActionState : public WorkerCondition
{
public:
    WorkerActionState m_CompareState = WorkerActionState::None;

protected:
    bool CheckCondition() override;
};

/// Every flag of the compare state is set; an empty one always holds.
class CheckWorkerEnvState : public WorkerCondition
{
public:
    WorkerEnvState m_CompareState = WorkerEnvState::None;

protected:
    bool CheckCondition() override;
};

/// Who gave the worker its current command.
class CheckWorkerCmdSource : public WorkerCondition
{
public:
    CommandSource CmdSource = CommandSource::Player;

protected:
    bool CheckCondition() override;
};

/// The worker stands inside the building's footprint.
class CheckWorkerPosInBuildRange : public WorkerCondition
{
public:
    Shared<std::int64_t> m_TargetEntityId;

protected:
    bool CheckCondition() override;
};

class WorkerConditionList : public WorkerCondition
{
public:
    enum class ConditionType : std::int32_t
    {
        /// The worker is the first of those allotted to the target.
        IsMainInteractionWorker = 0,
    };

    Shared<std::int64_t> TargetEntityId;
    ConditionType m_ConditionType = ConditionType::IsMainInteractionWorker;

protected:
    bool CheckCondition() override;
};

/// The building is in that state, or in one of the extra states.
class CheckBuildState : public CustomConditional
{
public:
    Shared<std::int64_t> TargetBuildId;
    City::CityEntityState BuildState = City::CityEntityState::None;
    std::vector<City::CityEntityState> BuildStateExt;

protected:
    TaskStatus OnCustomUpdate() override;
};

/// Writes a position of a building into a tree variable, at every tick; fails when the lookup throws.
class GetBuildPosition : public CustomAction
{
public:
    enum class ActionNodeType : std::int32_t
    {
        EntityPos = 0,
        RandomEmptyPos = 1,
        RandomEmptyPosNear = 2,
        DoorPos = 3,
    };

    Shared<std::int64_t> TargetBuildId;
    Shared<base::Vector3> SetPosition;
    ActionNodeType m_ActionNodeType = ActionNodeType::EntityPos;
    /// Cells, for the spot round the building.
    std::int32_t Radius = 0;

protected:
    TaskStatus OnCustomUpdate() override;

private:
    base::Vector3 Position() const;
};

/// Shakes the camera, and succeeds after the shake's time.
class CameraShakeAction : public CustomAction
{
public:
    float Duration = 1.0F;
    ::Q7::ScriptCore::CurveShape CurveShape = ::Q7::ScriptCore::CurveShape::Explosion;
    /// Starts as the built-in explosion, so that a custom shake whose tree gives no curve still shakes.
    base::Curve CustomCurve = *::Q7::ScriptCore::ShakeScheme::GetBuildinCurve(::Q7::ScriptCore::CurveShape::Explosion);
    base::Vector3 ShakeVec{1, 1, 1};

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    double m_EndTime = 0;
    bool m_IsCompleted = false;
};

class DeviceVibration : public CustomAction
{
public:
    Ptr<QEL::VibrationScheme> VibrationScheme;

protected:
    void OnCustomStart() override;
};

/// Hides or shows every bubble of the filtered workers.
class SwitchWorkerBubble : public CustomAction
{
public:
    WorkerFilterType FilterType = WorkerFilterType::AllWorkers;
    bool IsHide = false;

protected:
    void OnCustomStart() override;
};

/// Hides or shows the bubbles of the units that workers interact with.
class SwitchInteractUnitBubble : public CustomAction
{
public:
    bool IsHide = false;

protected:
    void OnCustomStart() override;
};

} // namespace Q7::ScriptGame::Worker
