#pragma once

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace Q7::ScriptCore::BootFlow {

/// Tests the condition once a frame, at once first. True once it holds; false when `seconds` of scaled frame time
/// passed without. The token's cancellation throws `Cancelled`.
engine::Task<bool> WaitUntilWithin(std::function<bool()> condition, float seconds,
                                   engine::CancellationToken token = {});

} // namespace Q7::ScriptCore::BootFlow
