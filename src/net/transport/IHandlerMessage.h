#pragma once

#include "net/Fwd.h"

#include <memory>

namespace QEL {

/// What the owner of a `TCPClient` hears. All calls come from the transport's thread, in order and under no lock.
///
/// A connection gives HandleInitialize, HandleConnected(true), any number of Handle, HandleDisconnected, HandleClose.
/// A failed connect gives HandleConnected(false), HandleClose; so does a failed key exchange, which a server that
/// hangs up or answers no key ends at once.
class IHandlerMessage
{
public:
    virtual ~IHandlerMessage() = default;

    virtual void HandleInitialize(std::shared_ptr<IConnection> conn) = 0;
    virtual void HandleConnected(bool connected) = 0;
    virtual void Handle(PooledMemoryStream msg) = 0;
    virtual void HandleDisconnected() = 0;
    virtual void HandleClose() = 0;
};

} // namespace QEL
