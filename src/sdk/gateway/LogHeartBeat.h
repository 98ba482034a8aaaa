#pragma once

/// Tells the gateway every 30 seconds that the character is still being played. The hub's pause and quit events stop
/// it, and the end of a pause starts it again. Main thread.
namespace ZUB::LogHeartBeat {

/// Only the first call counts.
void Start();
void Reset();

} // namespace ZUB::LogHeartBeat
