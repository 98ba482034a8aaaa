#pragma once

#include <chrono>
#include <functional>

namespace test {

/// How long a test waits for another thread or process at most. Long enough for a machine that is busy with other
/// builds and tests: only a hang takes this long, so no wait in a test ends sooner because the machine is slow.
inline constexpr std::chrono::seconds kHangLimit{240};

/// Waits for other threads to make `condition` true. Throws if they have not within `kHangLimit`.
void BlockUntil(const std::function<bool()>& condition);

} // namespace test
