#pragma once

#include <chrono>

namespace sandbox {

/// The environment variable that lifts every limit of the sandbox's servers on the machine's clock to that many
/// seconds: how long the HTTP host waits for a client's request and for it to take the answer, how long the chat
/// server's start and its commands may take, and how long the chat server waits for a client's TLS handshake and for
/// the check of a log-in. The limits guard the servers against a client or a child that hangs; tests set the
/// variable, since a busy machine makes what those limits wait for slow, never absent. Programs that a test starts
/// inherit it.
inline constexpr const char* kHangLimitVariable = "Q7_HANG_LIMIT";

/// `usual`, unless the environment lifts the limits: then the lifted one. Any thread.
std::chrono::milliseconds MachineLimit(std::chrono::milliseconds usual);

} // namespace sandbox
