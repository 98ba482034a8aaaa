#include "sandbox/time/MachineLimits.h"

#include "base/text/Parse.h"

#include <cstdlib>
#include <optional>

namespace sandbox {

std::chrono::milliseconds MachineLimit(std::chrono::milliseconds usual)
{
    // Read at each use, not once: a test program sets it at its start, after the static limits were made.
    const char* const lifted = std::getenv(kHangLimitVariable);
    const std::optional<int> seconds = lifted ? base::TryParse<int>(lifted) : std::nullopt;
    return seconds && *seconds > 0 ? std::chrono::seconds(*seconds) : usual;
}

} // namespace sandbox
