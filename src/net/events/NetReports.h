#pragma once

#include "base/object/CallbackList.h"
#include "net/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL {

struct TcpConnectReport
{
    /// What stands for a time that was not measured.
    static constexpr int kUnmeasured = -1;

    std::string ConnectionId;
    std::string Reason = "connect";
    std::string Scheme = "tcp";
    std::string Host;
    int Port = 0;
    std::string ErrorMessage;
    std::string RemoteAddress;
    int TimeNameLookUp = kUnmeasured;
    int TimeConnect = kUnmeasured;
    int TimeAppConnect = kUnmeasured;
    int TimeStartTransfer = kUnmeasured;
};

struct TcpDisconnectReport
{
    std::string ConnectionId;
    std::string Reason = "disconnect";
    std::string ErrorMessage;
    int64_t Duration = 0; ///< In milliseconds.
};

/// What the connection has to tell the statistics and the remote log, which add themselves here. Main thread only.
struct NetReports
{
    static NetReports& I();

    CallbackList<const TcpConnectReport&> TraceClientTcpConnect;
    CallbackList<const TcpDisconnectReport&> TraceClientTcpDisconnect;
    /// The last one-way delay and the current estimate, in milliseconds.
    CallbackList<int, int> ClientPing;
};

} // namespace QEL
