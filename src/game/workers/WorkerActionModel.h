#pragma once

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "core/state/StateMachine.h"
#include "engine/streams/Disposable.h"
#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "game/city/traffic/TrafficScene.h"
#include "game/kit/widget/UnifyWidgetTypes.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Worker {

/// The logic body of one worker: where it stands, what it does at this moment, what surrounds and burdens it, and
/// whether it has eaten. It moves the worker along a path at a speed that follows the surroundings and runs the short
/// timed actions. Callers wait for the action state `None`. Main thread only.
///
/// Made in `InHome`; `Init`, called once its owner holds it, places the worker and so fires its first action change.
///
/// It starts a line of memory: what its figure reads in every frame (the position, the target and the action state)
/// lies in its first line with the speed, and the path and the place on it in the second, which a move reads.
class alignas(64) WorkerActionModel final : public base::Object
{
public:
    using Path = std::vector<base::Vector3>;

    explicit WorkerActionModel(int64_t id);
    /// Birth: on a free spot of the ration centre, facing its centre.
    void Init();
    void DeInit();

    int64_t Id() const { return m_Id; }
    WorkerActionState ActionState() const { return m_ActionState; }
    WorkerEnvState EnvState() const;
    WorkerLifeState LifeState() const;
    /// The surroundings; the storm game changes them directly.
    QEL::StateMachine<WorkerEnvState>& EnvStateMachine() const { return *m_EnvStateMachine; }
    /// The worker's position whenever this model moves it.
    engine::Observable<base::Vector3> OnPosChange() const { return m_MoveSubject; }
    float MoveSpeed() const { return m_MoveSpeed; }

    void StopAction();
    void Idle();
    void Relax();
    void Loading();
    void Unload(bool immediate);
    void InHome();
    void Sleep();
    void WakeUp();
    void Rescue();
    void Cooking();
    void Knock();
    void KnockStand();
    void OutOfHome();
    void Collect();
    void TakeFood();
    void SeekHelp(const std::string& seekHelpName);
    /// Held food becomes fullness.
    void Eat();
    void Shit();

    void FlashTo(base::Vector3 pos, base::Vector3 targetPos, bool checkPosInWater);
    /// Whether a movement started. A null path changes nothing; an empty one stops the worker at once. A zero target
    /// stands for the path's last point.
    bool WalkTo(const Path* path, base::Vector3 targetPos);
    bool RunTo(const Path* path, base::Vector3 targetPos);
    void CheckPosInWater();

    void AddEnvFlag(WorkerEnvState flag);
    void RemoveEnvFlag(WorkerEnvState flag);
    void AddLifeFlag(WorkerLifeState flag);
    void RemoveLifeFlag(WorkerLifeState flag);

    base::Vector3 Pos;
    /// What the worker moves to or faces; zero for nothing in particular.
    base::Vector3 TargetPos;

private:
    /// The action machine's state, beside the position, with which every frame reads it.
    WorkerActionState m_ActionState = WorkerActionState::InHome;
    float m_MoveSpeed = 0;

public:
    Path MovePath;
    int m_MoveTargetIndex = 0;

private:
    /// Told each step of a move, beside the path.
    engine::Subject<base::Vector3> m_MoveSubject;

public:
    std::string SeekHelpName;
    /// Which widget set its bubbles belong to; the storm game sets its own.
    ScriptGame::WidgetCategory WidgetCategory = ScriptGame::WidgetCategory::City;
    City::TrafficScene TrafficScene = City::TrafficScene::City;
    int64_t HomeBuildId() const { return m_HomeBuildId; }

private:
    void ChangeAction(WorkerActionState state);
    bool MoveTo(const Path* path, base::Vector3 targetPos);
    void ChangeSpeed();
    void MoveStateHandle();
    void CheckNextPoint();
    void DivingHandle();
    void LoadingEnter();
    void LoadingUpdate();
    void UnloadEnter();
    void UnloadUpdate();
    void OutOfHomeEnter();
    void OutOfHomeUpdate();
    void TakeFoodUpdate();
    void DebarkationEnter();
    void DebarkationUpdate();
    /// Steps `Pos` towards the point; true once it stands on it.
    bool StepTowards(base::Vector3 point, float speed);
    void PublishPos() const { m_MoveSubject.OnNext(Pos); }

    int64_t m_Id = 0;
    int64_t m_HomeBuildId = 0;
    Ptr<QEL::StateMachine<WorkerActionState>> m_ActionStateMachine;
    Ptr<QEL::StateMachine<WorkerEnvState>> m_EnvStateMachine;
    Ptr<QEL::StateMachine<WorkerLifeState>> m_LifeStateMachine;
    engine::Disposable m_ActionStateChangeDisposable;
    engine::Disposable m_EnvStateChangeDisposable;
    float m_CurLoadDur = 0;
    float m_CurUnloadDur = 0;
    float m_CurOutOfHomeTime = 0;
    float m_CurTakeDur = 0;
    float m_CurDebarkationTime = 0;
    base::Vector3 m_DebarkationStartPos;
    base::Vector3 m_DebarkationDir;
};

} // namespace Q7::ScriptGame::Worker
