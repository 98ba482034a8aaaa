#pragma once

#include "base/text/EnumNames.h"

namespace QEL {

/// How a connection began or ended. The names and numbers appear in logs and statistics.
enum class SocketError
{
    Success = 0,
    NotConnected = 10057,
    Disconnecting = 10101,
};
ENUM_NAMES(SocketError, Success, NotConnected, Disconnecting)

} // namespace QEL
