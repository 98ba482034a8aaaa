#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"

#include <optional>
#include <string>

namespace QEL {

/// How often an action may run, by the server's clock.
struct ActionInvokeLimits
{
    int InvokeIntervalMs = 0;
    int MaxInvokeTimes = 0;
    int AutoResetPeriodMs = 0; ///< After this long the count starts again; 0 for never.
};

/// Runs named actions at a limited rate. Main thread only.
namespace ActionInvoker {

/// The first call under a name always runs, is not counted, and fixes the limits. A later call is dropped if it comes
/// too soon or too often. Without limits every call runs.
void Invoke(const std::string& name, const Action<>& action, std::optional<ActionInvokeLimits> limits = std::nullopt);

/// Forgets the name's limits and count.
void Clean(const std::string& name);

} // namespace ActionInvoker
} // namespace QEL
