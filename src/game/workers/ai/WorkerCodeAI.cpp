/*
 * Runs the worker behaviours as coroutines: resting, roaming, waiting, returning to the board and
 * leaving home. `Execute` stores the callback and starts a coroutine with the token of the current
 * source. After each wait the coroutine checks that token, and it looks the action model up again
 * before using it, since the worker may be gone by then. The rest AI drives the others: it takes a
 * child from the factory, runs it, and gives it back when the child completes or the rest is
 * cancelled. A finished or cancelled AI holds a cancelled source, so `ReInit` must come before the
 * next `Execute`.
 */
#include "game/workers/ai/WorkerCodeAI.h"

#include "base/random/Random.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/worker/WorkerModelHandle.h"
#include "game/guide/GuideModel.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/ai/WorkerAIFactory.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/common/WorkerPathFindExtend.h"

namespace Q7::ScriptGame::Worker {

void WorkerCodeAI::ReInit(int64_t workerId)
{
    WorkerAI::ReInit(workerId);
    // A run that ended left the old source cancelled, and a new run started on it would stop at
    // its first check. Tokens already given out stay with the old source, so this does not revive
    // an earlier run.
    m_Cts = engine::CancellationSource();
}

void WorkerCodeAI::Cancel()
{
    // `Complete` cancels the source as well, so recycling a finished AI ends here and the base
    // never forces `Idle` over the pose or action that followed.
    if (m_Cts.IsCancelled()) {
        return;
    }
    m_Cts.Cancel();
    WorkerAI::Cancel();
}

void WorkerCodeAI::DeInit()
{
    WorkerAI::DeInit();
    m_Cts.Cancel();
    m_Cts = engine::CancellationSource();
}

void WorkerCodeAI::Complete()
{
    // Comes before the callback, which may recycle this AI: the `Cancel` made by the factory then
    // sees a finished run and leaves the worker alone.
    m_Cts.Cancel();
    RunCompletion();
}

engine::Wait WorkerCodeAI::WaitUntilWorkerActionNone(engine::CancellationToken token) const
{
    // Asked in every frame of the wait: the worker's model is looked up again only after a worker's models or the
    // city's registry changed.
    return engine::WaitUntil(
        [model = City::WorkerModelHandle<WorkerActionModel>(m_WorkerId)]() mutable {
            const WorkerActionModel* body = model.Get();
            // A missing worker ends the wait too, so callers must test the model for null
            // afterwards.
            return body == nullptr || body->ActionState() == WorkerActionState::None;
        },
        std::move(token));
}

bool WorkerCodeAI::IsWorkerNone(int64_t workerId)
{
    const WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(workerId);
    return model == nullptr || model->ActionState() == WorkerActionState::None;
}

engine::Wait WorkerCodeAI::WaitDelayTime(float seconds, engine::CancellationToken token)
{
    return engine::Delay(seconds, std::move(token));
}

void WorkerCodeAIRest::ReInit(int64_t workerId, WorkerAIFactory& aiFactory)
{
    WorkerCodeAI::ReInit(workerId);
    // Set ahead of the early return, because `DeInit` clears the factory but keeps the makers, and
    // they read this field when they run.
    m_AIFactory = &aiFactory;
    // A pooled AI comes back with its two makers; adding them again would only grow the list.
    if (!m_BoardAIList.empty()) {
        return;
    }
    // The worker's id is read when a maker runs: a pooled rest AI serves other workers later.
    m_BoardAIList.emplace_back([this]() -> Ptr<WorkerAI> {
        const Ptr<WorkerCodeAIRoam> roam = m_AIFactory->CreateWorkerAI<WorkerCodeAIRoam>();
        roam->ReInit(m_WorkerId);
        return roam;
    });
    m_BoardAIList.emplace_back([this]() -> Ptr<WorkerAI> {
        constexpr float kMinWait = 5.0F;
        constexpr float kMaxWait = 20.0F;
        const Ptr<WorkerCodeAIWait> wait = m_AIFactory->CreateWorkerAI<WorkerCodeAIWait>();
        wait->ReInit(kMinWait, kMaxWait);
        return wait;
    });
}

void WorkerCodeAIRest::Execute(Action<> onComplete)
{
    WorkerAI::Execute(std::move(onComplete));
    StartThink(m_Cts.Token());
}

// Holds its own copy of the token, so a rest cancelled while thinking never reaches
// `ThinkTactics`, even if the AI has been initialised anew for another worker meanwhile.
engine::Task<> WorkerCodeAIRest::StartThink(engine::CancellationToken token)
{
    co_await WaitDelayTime(ThinkTime, token);
    if (token.IsCancelled()) {
        co_return;
    }
    ThinkTactics();
}

void WorkerCodeAIRest::ThinkTactics()
{
    const WorkerActionModel* model = ActionModel();
    if (model == nullptr || m_AIFactory == nullptr) {
        return;
    }
    Ptr<WorkerAI> next;
    if (City::CityBlockMgr::I().IsBlockBoard(model->Pos)) {
        // The upper bound is exclusive for whole numbers: two makers give index 0 or 1.
        const int index = base::Random::Range(0, static_cast<int>(m_BoardAIList.size()));
        next = m_BoardAIList[static_cast<size_t>(index)]();
    } else {
        const Ptr<WorkerCodeAIReturnBoard> back = m_AIFactory->CreateWorkerAI<WorkerCodeAIReturnBoard>();
        back->ReInit(m_WorkerId);
        next = back;
    }
    // Stored before `Execute`, so that `Complete` finds the child to give back even if it finishes
    // at once.
    m_CurrentAI = next;
    next->Execute({this, [this] { Complete(); }});
}

void WorkerCodeAIRest::Complete()
{
    // The exchange empties the field before the recycle, so a nested call cannot give the same
    // child back twice. The child has already finished, so its `Cancel` does nothing, and the
    // callback of the rest runs last.
    if (const Ptr<WorkerAI> current = std::exchange(m_CurrentAI, nullptr); current && m_AIFactory != nullptr) {
        m_AIFactory->RecycleWorkerAI(current);
    }
    WorkerCodeAI::Complete();
}

void WorkerCodeAIRest::Cancel()
{
    // The child stops first; otherwise its coroutine would go on steering the worker after the
    // rest has ended.
    if (const Ptr<WorkerAI> current = std::exchange(m_CurrentAI, nullptr); current && m_AIFactory != nullptr) {
        m_AIFactory->RecycleWorkerAI(current);
    }
    WorkerCodeAI::Cancel();
}

void WorkerCodeAIRest::DeInit()
{
    m_AIFactory = nullptr;
    WorkerCodeAI::DeInit();
}

void WorkerCodeAIRoam::Execute(Action<> onComplete)
{
    WorkerAI::Execute(std::move(onComplete));
    Run(m_Cts.Token());
}

engine::Task<> WorkerCodeAIRoam::Run(engine::CancellationToken token)
{
    BuildMgrExtend& places = BuildMgrExtend::I();
    const base::Vector3 target = places.GetRandomEmptyPosByBuildNear(places.GetRationCenterId(), RoamRadius);
    // Used only for the start position. The pointer is not kept over the path search, during which
    // the worker may disappear.
    const WorkerActionModel* start = ActionModel();
    if (start == nullptr) {
        co_return;
    }
    const std::optional<WorkerPath> path =
        co_await WorkerPathFindExtend::I().FindPath(start->Pos, target, ConstWorker::PathCostMapHard());
    WorkerActionModel* model = ActionModel();
    if (token.IsCancelled() || model == nullptr) {
        co_return;
    }
    // Without a path nothing moves and the action state need not become None: waiting for it could hold the worker
    // in this roam for good, so it relaxes where it stands.
    if (path) {
        model->WalkTo(&*path, base::Vector3::Zero);
        co_await WaitUntilWorkerActionNone(token);
        model = ActionModel();
        if (token.IsCancelled() || model == nullptr) {
            co_return;
        }
    }
    model->Relax();
    constexpr int kMinRelax = 5;
    constexpr int kMaxRelax = 10;
    // Drawn as a whole number with 10 excluded, then turned into seconds.
    co_await WaitDelayTime(static_cast<float>(base::Random::Range(kMinRelax, kMaxRelax)), token);
    if (!token.IsCancelled()) {
        Complete();
    }
}

void WorkerCodeAIWait::ReInit(float minTime, float maxTime)
{
    m_MinTime = minTime;
    m_MaxTime = maxTime;
    // Id 0 belongs to no worker: `ActionModel` returns null for it, so nothing here can reach a
    // body.
    WorkerCodeAI::ReInit(0);
}

void WorkerCodeAIWait::Execute(Action<> onComplete)
{
    WorkerAI::Execute(std::move(onComplete));
    // The length is drawn anew for each run, between the bounds given to `ReInit`.
    Run(m_Cts.Token(), base::Random::Range(m_MinTime, m_MaxTime));
}

engine::Task<> WorkerCodeAIWait::Run(engine::CancellationToken token, float seconds)
{
    co_await WaitDelayTime(seconds, token);
    if (!token.IsCancelled()) {
        Complete();
    }
}

void WorkerCodeAIWait::Cancel()
{
    if (m_Cts.IsCancelled()) {
        return;
    }
    // Leaves out the base `Cancel`, whose part is to idle a worker, and only drops the callback.
    m_Cts.Cancel();
    m_OnCompleted = {};
}

void WorkerCodeAIReturnBoard::Execute(Action<> onComplete)
{
    WorkerAI::Execute(std::move(onComplete));
    Run(m_Cts.Token());
}

engine::Task<> WorkerCodeAIReturnBoard::Run(engine::CancellationToken token)
{
    const base::Vector3 target = BuildMgrExtend::I().GetRationCenterRandomEmptyPos();
    const WorkerActionModel* start = ActionModel();
    if (start == nullptr) {
        co_return;
    }
    // Searches without naming a cost map, unlike a roam, and then runs instead of walking.
    const std::optional<WorkerPath> path = co_await WorkerPathFindExtend::I().FindPath(start->Pos, target);
    WorkerActionModel* model = ActionModel();
    if (token.IsCancelled() || model == nullptr) {
        co_return;
    }
    // Without a path it stays where it is, for the same reason as a roam.
    if (path) {
        model->RunTo(&*path, base::Vector3::Zero);
        co_await WaitUntilWorkerActionNone(token);
        model = ActionModel();
        if (token.IsCancelled() || model == nullptr) {
            co_return;
        }
    }
    // While the tutorial leads the player, a worker back at its board lies down and keeps out of the way.
    if (Guide::GuideModel::I().HasForceGuide()) {
        model->Sleep();
    } else {
        model->Idle();
    }
    Complete();
}

void WorkerCodeAIOutOfHome::Execute(Action<> onComplete)
{
    WorkerAI::Execute(std::move(onComplete));
    Run(m_Cts.Token());
}

engine::Task<> WorkerCodeAIOutOfHome::Run(engine::CancellationToken token)
{
    WorkerActionModel* model = ActionModel();
    if (model == nullptr) {
        co_return;
    }
    model->OutOfHome();
    // The action started above sets the length of the wait: it ends when the state is `None`
    // again.
    co_await WaitUntilWorkerActionNone(token);
    model = ActionModel();
    if (token.IsCancelled() || model == nullptr) {
        co_return;
    }
    // Set before `Complete`, whose callback may give the worker something new to do that a later
    // `Idle` would override.
    model->Idle();
    Complete();
}

} // namespace Q7::ScriptGame::Worker
