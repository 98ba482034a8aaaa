#pragma once

#include "engine/streams/Disposable.h"
#include "game/workers/bt/WorkerAction.h"

#include <cstdint>

namespace Q7::ScriptGame::Worker {

/// Takes one worker through the canteen's lines: a place, then one place forward whenever the one in front is free,
/// food at the counter, and success once the worker holds it. A worker that steps forward keeps its old place for a
/// short random while, so that a line moves up in a wave. Every place it holds is given back when the node ends.
class WorkerLineUp : public WorkerAction
{
public:
    /// -1 for none.
    Shared<std::int32_t> CanteenQueueIndex{-1};
    /// The place in the meal line, 0 at the counter.
    Shared<std::int32_t> CanteenSeatIndex{-1};
    /// The place in the ticket line behind it, 0 at its head.
    Shared<std::int32_t> CanteenTicketsIndex{-1};

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;
    void OnCustomEnd() override;

private:
    bool IsIdle() const;
    void RunToIndexPos(base::Vector3 position);
    Task<> RunTo(std::uint64_t runId, base::Vector3 position);
    void StepForward();
    void GiveOldSeatBack();

    bool m_IsPathFinding = false;
    std::int32_t m_CurPosToSeatIndex = -1;
    std::int32_t m_CurPosToTicketIndex = -1;
    std::int32_t m_OldSeatIndex = -1;
    std::int32_t m_OldTiketIndex = -1;
    engine::Disposable m_Timer;
};

} // namespace Q7::ScriptGame::Worker
