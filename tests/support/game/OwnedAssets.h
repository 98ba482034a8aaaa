#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace test {

/// Tells the client what the player owns, as the server's message at log-in does, for each (asset id, amount).
void OwnAssets(const std::vector<std::pair<std::int64_t, std::int64_t>>& amounts);

} // namespace test
