#pragma once

#include <functional>

namespace test {

/// Waits for other threads to make `condition` true. Throws if they have not after a while that only a hang reaches.
void BlockUntil(const std::function<bool()>& condition);

} // namespace test
