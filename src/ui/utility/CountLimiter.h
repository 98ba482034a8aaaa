#pragma once

#include <string>

namespace QEL::UI::CountLimiter {

/// Counts a call under its key, and tells whether there were fewer than `countPerSec` so far, this one included.
/// All keys start over together, once more than a second of game time has passed, or once the game's clock has started
/// again. Main thread only.
bool Check(const std::string& key, int countPerSec);

} // namespace QEL::UI::CountLimiter
