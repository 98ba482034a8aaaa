#pragma once

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <vector>

namespace engine {

/// Ends when every task has ended, and then throws the first one's exception, if any failed.
Task<> WhenAll(std::vector<Task<>> tasks);

/// The index of the task that ends first, or its exception. The others run on.
Task<std::size_t> WhenAny(std::vector<Task<>> tasks);

/// Ends with `task`, or with `Cancelled` as soon as `token` is cancelled. The task itself runs on.
Task<> UntilCancelled(Task<> task, CancellationToken token);

/// Whether `task` ended within `seconds` of real time. If it did not, it runs on.
Task<bool> EndsWithin(Task<> task, double seconds);

/// Whether `task` was cancelled, in place of the exception.
Task<bool> WasCancelled(Task<> task);

} // namespace engine
