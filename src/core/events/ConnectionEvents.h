#pragma once

#include <cstdint>
#include <string>

// Raised by the connection to the game server and by the log-in.
namespace QEL {

/// The connection was closed. The sender is "GameServer".
struct TEventGatewayDisconnect
{
    std::string ErrorInfo;
};

/// The game server answered the log-in request.
struct TEventLoginResult
{
    bool IsSucceed = false;
    int ErrorCode = 0;
    int64_t ExpireTs = 0;
    int SceneId = 0; ///< The config id of the city scene.
};

/// The connection is back after a loss.
struct TEventReconnectSuccess
{};

} // namespace QEL
