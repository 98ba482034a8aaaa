/*
 * Holds one worker's position, action and flags, and advances them through three state machines.
 * The action machine runs handlers for moving, diving, climbing out and timed work; the other two
 * hold environment and life flags as bits. Callers start an action by method, and its handler ends
 * it by switching to `None` or back to `Move`. Moving, diving and climbing share `MovePath` and
 * `m_MoveTargetIndex`, so an interruption at the water's edge resumes at the same point. Changes
 * of the environment flags choose the move speed, and action changes go out as events.
 */
#include "game/workers/WorkerActionModel.h"

#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerConfig.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/common/BuildMgrExtend.h"

namespace Q7::ScriptGame::Worker {
namespace {

// Compared with squared distances, so two points count as the same within 0.00001 units.
constexpr float kSamePointSqr = 1e-10F;

/// What stands under a point; water outside the grid.
City::CityBlockInfo BlockInfoAt(base::Vector3 point)
{
    const std::optional<City::CityBlock> block = City::CityBlockMgr::I().GetCityBlock(point);
    return block ? block->TypeData : City::CityBlockInfo::Water;
}

// Sets or clears the bits of one flag and leaves the others. Clearing 4 in 5 gives 5 & ~4 = 1, and
// clearing a bit that is not set changes nothing.
template <class T>
T WithFlag(T state, T flag, bool set)
{
    const auto bits = static_cast<int32_t>(state);
    const auto mask = static_cast<int32_t>(flag);
    return static_cast<T>(set ? bits | mask : bits & ~mask);
}

} // namespace

// Builds the machines and ties their handlers and subscriptions to this object's address, so the
// model must stay where it was constructed.
WorkerActionModel::WorkerActionModel(int64_t id) : m_Id(id)
{
    using State = WorkerActionState;
    // States without a handler, such as `Sleep` or `Knock`, last until a caller changes them.
    // Those with one run it until it ends the state itself.
    m_ActionStateMachine = QEL::StateMachine<State>::CreateOf()
                               .SetDefaultState(State::InHome)
                               .SetStateHandle(State::Move, {this, &WorkerActionModel::MoveStateHandle})
                               .SetEnterStateHandle(State::Loading, {this, &WorkerActionModel::LoadingEnter})
                               .SetStateHandle(State::Loading, {this, &WorkerActionModel::LoadingUpdate})
                               .SetEnterStateHandle(State::Unload, {this, &WorkerActionModel::UnloadEnter})
                               .SetStateHandle(State::Unload, {this, &WorkerActionModel::UnloadUpdate})
                               .SetStateHandle(State::Diving, {this, &WorkerActionModel::DivingHandle})
                               .SetEnterStateHandle(State::Debarkation, {this, &WorkerActionModel::DebarkationEnter})
                               .SetStateHandle(State::Debarkation, {this, &WorkerActionModel::DebarkationUpdate})
                               .SetEnterStateHandle(State::OutOfHome, {this, &WorkerActionModel::OutOfHomeEnter})
                               .SetStateHandle(State::OutOfHome, {this, &WorkerActionModel::OutOfHomeUpdate})
                               .SetStateHandle(State::TakeFood, {this, &WorkerActionModel::TakeFoodUpdate})
                               .Build();
    // Keeps `m_ActionState` in step with the machine, so the current action can be read from the
    // field.
    m_ActionStateMachine->MirrorStateTo(this, &m_ActionState);
    m_ActionStateChangeDisposable =
        m_ActionStateMachine->OnStateChange().Subscribe(this, [this](WorkerActionState state, WorkerActionState old) {
            QEL::EventMgr::I().FireEvent(
                {}, TEventWorkerActionStateChange{.WorkerId = m_Id, .ActionState = state, .OldActionState = old});
        });
    m_EnvStateMachine = QEL::StateMachine<WorkerEnvState>::CreateOf().SetDefaultState(WorkerEnvState::None).Build();
    m_LifeStateMachine = QEL::StateMachine<WorkerLifeState>::CreateOf().SetDefaultState(WorkerLifeState::None).Build();
    // The speed follows from the flags alone, so no method that changes a flag has to set the
    // speed itself.
    m_EnvStateChangeDisposable = m_EnvStateMachine->OnStateChange().Subscribe(
        this, [this](WorkerEnvState /*state*/, WorkerEnvState /*old*/) { ChangeSpeed(); });
}

void WorkerActionModel::Init()
{
    BuildMgrExtend& places = BuildMgrExtend::I();
    // Starts at a free spot of the ration centre with the centre as target, and lets the block
    // under that spot decide whether the worker is in water.
    FlashTo(places.GetRationCenterRandomEmptyPos(), places.GetRationCenterPos(), true);
}

void WorkerActionModel::DeInit()
{
    if (!m_ActionStateMachine) {
        return;
    }
    // Comes before the subscriptions are disposed, so that the end of the current action can still
    // be reported.
    StopAction();
    m_EnvStateChangeDisposable.Dispose();
    m_MoveSubject.Dispose();
    MovePath.clear();
    m_ActionStateChangeDisposable.Dispose();
    m_ActionStateMachine->Dispose();
    m_EnvStateMachine->Dispose();
    m_LifeStateMachine->Dispose();
}

WorkerEnvState WorkerActionModel::EnvState() const
{
    return m_EnvStateMachine->CurrentState();
}

WorkerLifeState WorkerActionModel::LifeState() const
{
    return m_LifeStateMachine->CurrentState();
}

void WorkerActionModel::ChangeAction(WorkerActionState state)
{
    m_ActionStateMachine->ChangeState(state);
}

void WorkerActionModel::StopAction()
{
    ChangeAction(WorkerActionState::None);
}

// Passes through `None` first, so the old action is ended before idling starts. A worker already
// idle is left alone and its idling does not restart.
void WorkerActionModel::Idle()
{
    if (ActionState() == WorkerActionState::Idle) {
        return;
    }
    StopAction();
    ChangeAction(WorkerActionState::Idle);
}

void WorkerActionModel::Relax()
{
    ChangeAction(WorkerActionState::Relax);
}

void WorkerActionModel::Loading()
{
    ChangeAction(WorkerActionState::Loading);
}

void WorkerActionModel::Unload(bool immediate)
{
    // Skips the timed unloading but must leave the same result as `UnloadUpdate` does at its end:
    // no load and no action.
    if (immediate) {
        RemoveEnvFlag(WorkerEnvState::Transit);
        StopAction();
        return;
    }
    ChangeAction(WorkerActionState::Unload);
}

void WorkerActionModel::InHome()
{
    ChangeAction(WorkerActionState::InHome);
}

void WorkerActionModel::Sleep()
{
    ChangeAction(WorkerActionState::Sleep);
}

void WorkerActionModel::WakeUp()
{
    ChangeAction(WorkerActionState::WakeUp);
}

void WorkerActionModel::Rescue()
{
    ChangeAction(WorkerActionState::Rescue);
}

void WorkerActionModel::Cooking()
{
    ChangeAction(WorkerActionState::Cooking);
}

void WorkerActionModel::Knock()
{
    ChangeAction(WorkerActionState::Knock);
}

void WorkerActionModel::KnockStand()
{
    ChangeAction(WorkerActionState::KnockStand);
}

void WorkerActionModel::OutOfHome()
{
    ChangeAction(WorkerActionState::OutOfHome);
}

void WorkerActionModel::Collect()
{
    ChangeAction(WorkerActionState::Collection);
    // Collecting leaves the worker loaded, which slows the walk on the ground until an unload
    // clears the flag.
    AddEnvFlag(WorkerEnvState::Transit);
}

void WorkerActionModel::TakeFood()
{
    // Reset here because `TakeFood` has no enter handler. Entering the state by `ChangeAction`
    // alone would carry on from the old time.
    m_CurTakeDur = 0;
    ChangeAction(WorkerActionState::TakeFood);
}

void WorkerActionModel::SeekHelp(const std::string& seekHelpName)
{
    // Stored before the state changes, so whoever hears of the new action can already read the
    // name.
    SeekHelpName = seekHelpName;
    AddEnvFlag(WorkerEnvState::InWater);
    ChangeAction(WorkerActionState::SeekHelp);
}

void WorkerActionModel::Eat()
{
    // Eating needs the food that `TakeFoodUpdate` hands out; without it the worker does not become
    // full.
    if (!HasFlags(EnvState(), WorkerEnvState::HoldFood)) {
        return;
    }
    RemoveEnvFlag(WorkerEnvState::HoldFood);
    AddLifeFlag(WorkerLifeState::Full);
}

void WorkerActionModel::Shit()
{
    if (HasFlags(LifeState(), WorkerLifeState::Full)) {
        RemoveLifeFlag(WorkerLifeState::Full);
    }
}

void WorkerActionModel::AddEnvFlag(WorkerEnvState flag)
{
    m_EnvStateMachine->ChangeState(WithFlag(EnvState(), flag, true));
}

void WorkerActionModel::RemoveEnvFlag(WorkerEnvState flag)
{
    m_EnvStateMachine->ChangeState(WithFlag(EnvState(), flag, false));
}

void WorkerActionModel::AddLifeFlag(WorkerLifeState flag)
{
    m_LifeStateMachine->ChangeState(WithFlag(LifeState(), flag, true));
}

void WorkerActionModel::RemoveLifeFlag(WorkerLifeState flag)
{
    m_LifeStateMachine->ChangeState(WithFlag(LifeState(), flag, false));
}

// Puts the worker somewhere at once and ends whatever it was doing, a move along a path included.
void WorkerActionModel::FlashTo(base::Vector3 pos, base::Vector3 targetPos, bool checkPosInWater)
{
    Pos = pos;
    TargetPos = targetPos;
    // Needs the new `Pos`, which it reads, and comes before the position is published, so
    // listeners find the flag already matching. A caller that passes false keeps the old water
    // flag.
    if (checkPosInWater) {
        CheckPosInWater();
    }
    PublishPos();
    StopAction();
}

void WorkerActionModel::CheckPosInWater()
{
    if (City::IsBoardInfo(BlockInfoAt(Pos))) {
        RemoveEnvFlag(WorkerEnvState::InWater);
    } else {
        AddEnvFlag(WorkerEnvState::InWater);
    }
}

bool WorkerActionModel::WalkTo(const Path* path, base::Vector3 targetPos)
{
    if (!MoveTo(path, targetPos)) {
        return false;
    }
    AddEnvFlag(WorkerEnvState::OnWalking);
    ChangeAction(WorkerActionState::Move);
    return true;
}

bool WorkerActionModel::RunTo(const Path* path, base::Vector3 targetPos)
{
    if (!MoveTo(path, targetPos)) {
        return false;
    }
    RemoveEnvFlag(WorkerEnvState::OnWalking);
    ChangeAction(WorkerActionState::Move);
    return true;
}

// Prepares the path and target but does not start the move; the callers change the state when this
// returns true. A null path changes nothing, while an empty one takes the target and stops the
// current action, and both return false.
bool WorkerActionModel::MoveTo(const Path* path, base::Vector3 targetPos)
{
    if (path == nullptr) {
        return false;
    }
    if (path->empty()) {
        TargetPos = targetPos;
        StopAction();
        return false;
    }
    // A target at the origin stands for no target, and the path's last point is taken in its
    // place.
    TargetPos = targetPos.SqrMagnitude() < kSamePointSqr ? path->back() : targetPos;
    m_MoveTargetIndex = 0;
    // The path may be this model's own list.
    if (path != &MovePath) {
        // Copied, so the caller's list may change or go away during the move.
        MovePath.assign(path->begin(), path->end());
    }
    return true;
}

void WorkerActionModel::ChangeSpeed()
{
    // The first match wins, so the order is the priority. A loaded worker in water swims at 2.0,
    // and one both walking and loaded goes at 0.5, not at the 2.0 for a load.
    const WorkerEnvState env = EnvState();
    if (HasFlags(env, WorkerEnvState::InWater)) {
        m_MoveSpeed = ConstWorker::MoveSpeedInWater;
    } else if (HasFlags(env, WorkerEnvState::OnWalking)) {
        m_MoveSpeed = ConstWorker::MoveSpeedOnGroundWalk;
    } else if (HasFlags(env, WorkerEnvState::Transit)) {
        m_MoveSpeed = ConstWorker::MoveSpeedOnGroundTransit;
    } else if (HasFlags(env, WorkerEnvState::InStormGame)) {
        m_MoveSpeed = ConstWorker::StormGameMoveSpeedOnGround;
    } else {
        m_MoveSpeed = ConstWorker::MoveSpeedOnGround;
    }
}

// Moves at most one frame's distance, publishes the position and tells whether the point is
// reached. At speed 2.5 and a frame of 0.02 seconds that is 0.05 units; a nearer point is met
// exactly and not passed.
bool WorkerActionModel::StepTowards(base::Vector3 point, float speed)
{
    Pos = base::Vector3::MoveTowards(Pos, point, speed * engine::Time::DeltaTime());
    PublishPos();
    return (Pos - point).SqrMagnitude() < kSamePointSqr;
}

void WorkerActionModel::MoveStateHandle()
{
    // After the last point the index equals the path's size, and the move ends here on the
    // following update. An index beyond the end must not reach the access below.
    if (m_MoveTargetIndex >= static_cast<int>(MovePath.size())) {
        StopAction();
        return;
    }
    if (StepTowards(MovePath[static_cast<size_t>(m_MoveTargetIndex)], m_MoveSpeed)) {
        // At most one point is passed per update, so distance left over at a point is not carried
        // to the next. The index moves first because `CheckNextPoint` looks at the new one.
        ++m_MoveTargetIndex;
        CheckNextPoint();
    }
}

// Decides at each reached point whether the way to the next one crosses the water's edge. If not,
// the worker simply stays in `Move`.
void WorkerActionModel::CheckNextPoint()
{
    if (m_MoveTargetIndex >= static_cast<int>(MovePath.size())) {
        return;
    }
    const City::CityBlockInfo next = BlockInfoAt(MovePath[static_cast<size_t>(m_MoveTargetIndex)]);
    const bool inWater = HasFlags(EnvState(), WorkerEnvState::InWater);
    if (inWater && City::IsBoardInfo(next)) {
        ChangeAction(WorkerActionState::Debarkation);
    } else if (!inWater && City::Bits(next) <= City::Bits(City::CityBlockInfo::Water)) {
        ChangeAction(WorkerActionState::Diving);
    }
}

// Moves to the water point at diving speed, and only on arrival marks the worker as in water.
void WorkerActionModel::DivingHandle()
{
    if (m_MoveTargetIndex >= static_cast<int>(MovePath.size())) {
        StopAction();
        return;
    }
    const base::Vector3 point = MovePath[static_cast<size_t>(m_MoveTargetIndex)];
    if ((Pos - point).SqrMagnitude() < kSamePointSqr) {
        AddEnvFlag(WorkerEnvState::InWater);
        // The index is left alone. `Move` finds the worker already on the point, advances the
        // index and checks the next one, now with the water flag set.
        ChangeAction(WorkerActionState::Move);
        return;
    }
    StepTowards(point, ConstWorker::DivingSpeed);
}

void WorkerActionModel::LoadingEnter()
{
    m_CurLoadDur = 0;
}

void WorkerActionModel::LoadingUpdate()
{
    // Tested before the time is added: with steps of 0.25 four updates fill the 1.0 second and the
    // fifth ends it. The other timed actions count the same way.
    if (m_CurLoadDur >= ConstWorker::LoadTimeSetting) {
        // The flag goes up only at the end, so an interrupted loading leaves the worker without a
        // load.
        AddEnvFlag(WorkerEnvState::Transit);
        StopAction();
        return;
    }
    m_CurLoadDur += engine::Time::DeltaTime();
}

void WorkerActionModel::UnloadEnter()
{
    m_CurUnloadDur = 0;
}

void WorkerActionModel::UnloadUpdate()
{
    if (m_CurUnloadDur >= ConstWorker::UnloadTimeSetting) {
        RemoveEnvFlag(WorkerEnvState::Transit);
        StopAction();
        return;
    }
    m_CurUnloadDur += engine::Time::DeltaTime();
}

void WorkerActionModel::OutOfHomeEnter()
{
    m_CurOutOfHomeTime = 0;
    // The worker appears at its home's door and waits there until `OutOfHomeUpdate` has counted
    // out the time.
    Pos = BuildMgrExtend::I().GetBuildDoorPos(m_HomeBuildId);
}

void WorkerActionModel::OutOfHomeUpdate()
{
    if (m_CurOutOfHomeTime >= ConstWorker::OutOfHomeDurSetting) {
        StopAction();
        return;
    }
    m_CurOutOfHomeTime += engine::Time::DeltaTime();
}

void WorkerActionModel::TakeFoodUpdate()
{
    if (m_CurTakeDur >= ConstWorker::CanteenPutFoodTimeSetting) {
        AddEnvFlag(WorkerEnvState::HoldFood);
        StopAction();
        return;
    }
    m_CurTakeDur += engine::Time::DeltaTime();
}

// Fixes the start and direction of the climb. With no point left, or one closer than 0.00001, the
// direction stays zero, which avoids dividing by nothing and lets the climb run its time on the
// spot.
void WorkerActionModel::DebarkationEnter()
{
    constexpr float kNoDirection = 1e-5F;
    m_CurDebarkationTime = 0;
    m_DebarkationStartPos = Pos;
    m_DebarkationDir = base::Vector3::Zero;
    if (m_MoveTargetIndex < static_cast<int>(MovePath.size())) {
        const base::Vector3 toNext = MovePath[static_cast<size_t>(m_MoveTargetIndex)] - Pos;
        const float length = toNext.Magnitude();
        if (length > kNoDirection) {
            m_DebarkationDir = toNext / length;
        }
    }
}

void WorkerActionModel::DebarkationUpdate()
{
    if (m_CurDebarkationTime >= ConstWorker::DebarkationTotalTime) {
        // Cleared before moving on, so `Move` starts with the ground speed and `CheckNextPoint` no
        // longer sees a swimmer. The index still names the board point, which the worker then
        // walks to.
        RemoveEnvFlag(WorkerEnvState::InWater);
        ChangeAction(WorkerActionState::Move);
        return;
    }
    m_CurDebarkationTime += engine::Time::DeltaTime();
    // The configuration maps the share of time passed to a distance: at 1.5 of 3 seconds it is
    // asked for 0.5. The last step can go slightly over 1, as 3.01 seconds gives about 1.003.
    const float climbed = WorkerConfig::I().ClimbDistance(m_CurDebarkationTime / ConstWorker::DebarkationTotalTime);
    // Computed from the fixed start each time and not added to the last position, so frame lengths
    // leave no drift.
    Pos = m_DebarkationStartPos + m_DebarkationDir * climbed;
    PublishPos();
}

} // namespace Q7::ScriptGame::Worker
