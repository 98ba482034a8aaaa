#pragma once

#include "engine/tasks/Cancellation.h"
#include "sdk/Fwd.h"

/// Runs the queue of `ZubThreadMgr` ten times a second until the token is cancelled. At most one loop runs.
namespace ZUB::UpdateLoop {

/// On scaled time; it waits first.
void RegisterUpdate(const CancellationToken& running);
/// On real time; it runs the queue first.
void RegisterOldUpdate(const CancellationToken& running);
bool IsRegistered();

} // namespace ZUB::UpdateLoop
