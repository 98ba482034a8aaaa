#pragma once

#include "base/object/Ptr.h"
#include "base/text/EnumNames.h"
#include "core/events/ConnectionEvents.h"
#include "net/Fwd.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace QEL {

/// The state of the client's connection, named after the last thing that happened to it.
enum class NetEventType
{
    None = 0,
    Normal = 1,
    LoginSuccess = 2,
    ReConnecting = 3,
    NetUnreachable = 4,
    PlayerBeenBan = 5,
    ServerMaintenance = 6, ///< With its end time.
    OtherDeviceLogin = 7,
    ForceUpdate = 8,
    ReconnectError = 9,
    ReconnectTimeOut = 10,
    EntranceError = 11,
    GSGatewayError = 12,
    SDKLoginError = 13,    ///< With the flow's code.
    ServerLoginError = 14, ///< With the flow's code.
    HeartBeatMiss = 15,
    MessageSendFailed = 16, ///< With a copy of the message.
    ReplyMissed = 17,       ///< An awaited reply did not come within its limit.
};
ENUM_NAMES(NetEventType, None, Normal, LoginSuccess, ReConnecting, NetUnreachable, PlayerBeenBan, ServerMaintenance,
           OtherDeviceLogin, ForceUpdate, ReconnectError, ReconnectTimeOut, EntranceError, GSGatewayError,
           SDKLoginError, ServerLoginError, HeartBeatMiss, MessageSendFailed, ReplyMissed)

using NetEventArg = std::variant<int64_t, bool, Ptr<cspb::IMessage>>;

/// The state has changed. The sender is `NetEventMgr`.
struct TEventNetEvent
{
    NetEventType Type = NetEventType::None;
    std::vector<NetEventArg> Args;
};

/// An automatic reconnect begins. `TEventReconnectSuccess` ends it.
struct TEventStartReconnect
{};

} // namespace QEL
