#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"

#include <cstdint>
#include <vector>

namespace QEL {

/// A frame that the socket had not taken whole when its connection ended: it never reached the peer.
struct UnsentFrame
{
    Bytes Payload;
    /// What the sender gave with it.
    uint64_t Tag = 0;
};

/// An established connection, as its owner sees it. Any thread may call it, also after it has closed.
class IConnection
{
public:
    virtual ~IConnection() = default;

    /// Sends the payload as one frame, without waiting for the network. False if the connection is closed, or closes
    /// because of this send.
    /// The tag comes back with the payload from `TakeUnsent`.
    virtual bool Send(ByteSpan payload, uint64_t tag) = 0;
    bool Send(ByteSpan payload) { return Send(payload, 0); }

    /// Once the connection has ended, the payloads that the socket had not taken whole, in the order of their sends; a
    /// frame that it took in part is among them, since the peer cannot read half a frame. Each is given once. Empty
    /// while the connection runs.
    virtual std::vector<UnsentFrame> TakeUnsent() = 0;

    /// Returns once the handler has heard of the close; inside a call of the handler, at once.
    virtual void Close() = 0;
};

} // namespace QEL
