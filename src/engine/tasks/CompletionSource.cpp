#include "engine/tasks/CompletionSource.h"

#include "engine/tasks/MainThread.h"

namespace engine::detail {

std::shared_ptr<TaskState> ShareWithProducers(const std::shared_ptr<TaskState>& state)
{
    auto cancelIfUnfinished = [state](TaskState*) {
        if (MainThread::IsCurrent() && state->IsDone()) {
            return;
        }
        // Not inside the call: the last copy often goes in a destructor, or on another thread.
        MainThread::Post([state] {
            if (!state->IsDone()) {
                state->SetError(std::make_exception_ptr(Cancelled()));
                state->Finish();
            }
        });
    };
    return {state.get(), std::move(cancelIfUnfinished)};
}

} // namespace engine::detail
