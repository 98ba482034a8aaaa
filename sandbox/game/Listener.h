#pragma once

#include "base/files/Descriptor.h"
#include "sandbox/Fwd.h"

#include <optional>

namespace sandbox {

/// A TCP port on loopback: the one asked for if it is free, else one that the system picks. It never blocks.
class Listener
{
public:
    struct Client
    {
        Descriptor Socket;
        int Port = 0;
    };

    explicit Listener(int port = 0);

    int Port() const { return m_Port; }
    int Get() const { return m_Socket.Get(); }

    /// While it does not listen, connections are refused, and nobody else is given the port. It may be told the same
    /// twice.
    void SetListening(bool listening);
    std::optional<Client> Accept();
    /// Whether a connection waits for `Accept`. Any thread may ask.
    bool HasWaiting() const;

private:
    Descriptor m_Socket;
    int m_Port = 0;
    bool m_IsListening = false;
};

} // namespace sandbox
