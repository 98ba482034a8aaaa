#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"

namespace QEL {

/// An established connection, as its owner sees it. Any thread may call it, also after it has closed.
class IConnection
{
public:
    virtual ~IConnection() = default;

    /// Sends the payload as one frame, without waiting for the network. False if the connection is closed, or closes
    /// because of this send.
    virtual bool Send(ByteSpan payload) = 0;

    /// Returns once the handler has heard of the close; inside a call of the handler, at once.
    virtual void Close() = 0;
};

} // namespace QEL
