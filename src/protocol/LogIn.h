#pragma once

#include "protocol/registry/MessageType.h"

namespace cspb {

/// Whether a server serves the request on a connection that has not logged in yet: only the log-in's own requests.
/// Every other request speaks for a player, and a server refuses it until the connection has logged in.
bool IsServedBeforeLogIn(const MessageType& request);

} // namespace cspb
