/*
 * Moves a worker through the canteen by claiming places and walking to them, one decision per
 * update. OnCustomStart claims a first place, and OnCustomUpdate compares the claimed place with
 * the one last walked to: if they differ the worker runs there, and if they match StepForward
 * claims the next. The claimed places live in shared tree variables, while the walking state and
 * the old seat are private to the node. OnCustomEnd must run to return what is still claimed, as
 * the canteen manager is shared by all workers.
 */
#include "game/workers/bt/WorkerLineUp.h"

#include "core/singleton/SingletonConfig.h"
#include "engine/streams/Timers.h"
#include "game/kit/utils/LRandom.h"
#include "game/management/CanteenConfig.h"
#include "game/management/CityCanteenMgr.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerActionModel.h"

namespace Q7::ScriptGame::Worker {

void WorkerLineUp::OnCustomStart()
{
    ++m_RunId;
    m_IsPathFinding = false;
    if (WorkerActionModel* model = ActionModel()) {
        model->Idle();
    }
    m_CurPosToSeatIndex = -1;
    m_CurPosToTicketIndex = -1;
    m_OldSeatIndex = -1;
    m_OldTiketIndex = -1;
    // A place already present in the tree variables is kept, so the node doesn't claim a second
    // one.
    if (CanteenSeatIndex.Value() >= 0 || CanteenTicketsIndex.Value() >= 0) {
        return;
    }
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    std::int32_t queue = -1;
    std::int32_t place = -1;
    // The meal line is tried first and the ticket line only when it refuses. If both refuse, the
    // indexes stay at -1 and StepForward tries again later.
    if (canteen.RequestCanteenSeatIndex(queue, place)) {
        CanteenQueueIndex.SetValue(queue);
        CanteenSeatIndex.SetValue(place);
    } else if (canteen.RequestCanteenTicketsIndex(queue, place)) {
        CanteenQueueIndex.SetValue(queue);
        CanteenTicketsIndex.SetValue(place);
    }
}

bool WorkerLineUp::IsIdle() const
{
    WorkerActionModel* model = ActionModel();
    if (!model) {
        return false;
    }
    const WorkerActionState state = model->ActionState();
    // InHome counts as idle so that a worker waiting without a place still reaches StepForward and
    // keeps asking for one.
    return state == WorkerActionState::None || state == WorkerActionState::Idle || state == WorkerActionState::InHome;
}

TaskStatus WorkerLineUp::OnCustomUpdate()
{
    WorkerActionModel* model = ActionModel();
    if (!model) {
        return TaskStatus::Failure;
    }
    // The worker can still be idle while its path is being computed. Without the flag, the next
    // update would take the place as reached and step forward too early.
    if (m_IsPathFinding || !IsIdle()) {
        return TaskStatus::Running;
    }
    if (HasFlags(model->EnvState(), WorkerEnvState::HoldFood)) {
        return TaskStatus::Success;
    }
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    const std::int32_t queue = CanteenQueueIndex.Value();
    const std::int32_t seat = CanteenSeatIndex.Value();
    const std::int32_t ticket = CanteenTicketsIndex.Value();
    if (seat >= 0 && seat != m_CurPosToSeatIndex) {
        // Only the first step into the meal line waits for the canteen to let it in.
        if (m_CurPosToSeatIndex < 0 && !canteen.RequestEnqueue(seat)) {
            return TaskStatus::Running;
        }
        RunToIndexPos(canteen.GetCanteenSeatPos(queue, seat));
        m_CurPosToSeatIndex = seat;
        return TaskStatus::Running;
    }
    if (ticket >= 0 && ticket != m_CurPosToTicketIndex) {
        RunToIndexPos(canteen.GetCanteenTicketPos(queue, ticket));
        m_CurPosToTicketIndex = ticket;
        return TaskStatus::Running;
    }
    // The worker is idle and its last claimed place is the one it last set out for, so it may try
    // to advance.
    StepForward();
    return TaskStatus::Running;
}

void WorkerLineUp::RunToIndexPos(base::Vector3 position)
{
    m_IsPathFinding = true;
    RunTo(m_RunId, position);
}

Task<> WorkerLineUp::RunTo(std::uint64_t runId, base::Vector3 position)
{
    WorkerActionModel* model = ActionModel();
    const base::Vector3 from = model ? model->Pos : base::Vector3();
    const std::optional<WorkerPath> path =
        co_await WorkerPathFindExtend::I().FindPath(from, position, ConstWorker::PathCostMapMeal());
    // The node may have started again during the wait; a result from an earlier run must not clear
    // the new run's flag or move the worker.
    if (!IsCurrentRun(runId)) {
        co_return;
    }
    m_IsPathFinding = false;
    // Looked up again because the worker may have gone while the path was computed.
    model = ActionModel();
    if (path && model) {
        model->RunTo(&*path, base::Vector3());
    }
}

void WorkerLineUp::GiveOldSeatBack()
{
    // The timer goes first, so that an early call from StepForward leaves no later callback
    // behind.
    m_Timer.Dispose();
    m_Timer = {};
    if (m_OldSeatIndex >= 0) {
        CityCanteenMgr::I().CanteenPutBackSeatIndex(CanteenQueueIndex.Value(), m_OldSeatIndex);
        m_OldSeatIndex = -1;
    }
}

void WorkerLineUp::StepForward()
{
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    WorkerActionModel* model = ActionModel();
    std::int32_t queue = CanteenQueueIndex.Value();
    const std::int32_t seat = CanteenSeatIndex.Value();
    const std::int32_t ticket = CanteenTicketsIndex.Value();
    if (m_OldTiketIndex >= 0) {
        canteen.CanteenPutBackTicketsIndex(queue, m_OldTiketIndex);
        m_OldTiketIndex = -1;
    }
    // The walk may end before the timer fires. The old seat has to go back now, since a further
    // step overwrites m_OldSeatIndex.
    GiveOldSeatBack();

    if (seat == 0) {
        if (canteen.RequestOneFoodByClient()) {
            model->TakeFood();
        } else {
            // No food yet: the worker stays idle at the counter and asks again at the next update.
            model->Idle();
        }
        return;
    }
    if (seat < 0) {
        if (ticket < 0) {
            std::int32_t last = -1;
            if (canteen.CanteenTakeLastTicketsIndex(queue, last)) {
                CanteenQueueIndex.SetValue(queue);
                CanteenTicketsIndex.SetValue(last);
            } else if (model->ActionState() != WorkerActionState::InHome) {
                model->InHome();
            }
            return;
        }
        std::int32_t newTicket = -1;
        if (ticket >= 1) {
            // The new place is taken before the old one is returned, so a refusal leaves the
            // worker where it was. From ticket 3 it takes 2, then gives back 3.
            if (!canteen.CanteenTakeTicketsIndex(queue, ticket - 1)) {
                model->Idle();
                return;
            }
            newTicket = ticket - 1;
        } else {
            std::int32_t newSeat = -1;
            // The head of the ticket line moves to the meal line. newTicket stays -1, so the
            // worker leaves the ticket line, and the next update asks to enqueue at the new seat.
            if (!canteen.RequestCanteenLastSeatIndex(queue, seat, newSeat)) {
                model->Idle();
                return;
            }
            CanteenSeatIndex.SetValue(newSeat);
        }
        CanteenTicketsIndex.SetValue(newTicket);
        canteen.CanteenPutBackTicketsIndex(queue, ticket);
        return;
    }
    if (!canteen.CanteenTakeSeatIndex(queue, seat - 1)) {
        model->Idle();
        return;
    }
    m_OldSeatIndex = seat;
    CanteenSeatIndex.SetValue(seat - 1);
    const Ptr<CanteenConfig> config = SingletonConfig<CanteenConfig>::I();
    int delay = 0;
    if (config) {
        const int r = LRandom::GetRandom(0, 100);
        const float weight = config->delayWeightCurve.Evaluate(static_cast<float>(r) * 0.01F);
        // The curve's weight picks a point between the two limits: with 200 and 1000 ms and a
        // weight of 0.25, the delay is 200 + 0.25 * 800 = 400 ms, which the timer gets as 0.4
        // seconds.
        delay =
            config->minDelayMs + static_cast<int>(weight * static_cast<float>(config->maxDelayMs - config->minDelayMs));
    }
    // Without a config the delay is 0 and the seat is returned at once.
    if (delay < 1) {
        canteen.CanteenPutBackSeatIndex(queue, m_OldSeatIndex);
        m_OldSeatIndex = -1;
        return;
    }
    m_Timer = engine::ObserveTimer(delay / 1000.0).Subscribe(this, [this] { GiveOldSeatBack(); });
}

void WorkerLineUp::OnCustomEnd()
{
    // Stopped first, so that no callback returns a seat after the node has ended.
    m_Timer.Dispose();
    m_Timer = {};
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    const std::int32_t queue = CanteenQueueIndex.Value();
    if (queue >= 0) {
        canteen.CanteenPutBackSeatIndex(queue, CanteenSeatIndex.Value());
        canteen.CanteenPutBackSeatIndex(queue, m_OldSeatIndex);
        canteen.CanteenPutBackTicketsIndex(queue, CanteenTicketsIndex.Value());
        canteen.CanteenPutBackTicketsIndex(queue, m_OldTiketIndex);
    }
    // Cleared only after the returns above, which read them. The next start would take an index of
    // 0 or more for a place it still holds.
    CanteenQueueIndex.SetValue(-1);
    CanteenSeatIndex.SetValue(-1);
    CanteenTicketsIndex.SetValue(-1);
    m_OldSeatIndex = -1;
    m_OldTiketIndex = -1;
}

} // namespace Q7::ScriptGame::Worker
