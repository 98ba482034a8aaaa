#pragma once

#include <cstdint>

namespace QEL {

/// How far a client's latest attempt has come. Phase and counts change only after the handler has been told.
struct ConnectionStatus
{
    enum class Stage
    {
        Closed,
        Opening, ///< Connecting, or exchanging keys.
        Open,
    };

    int Attempt = 0; ///< Counted from 1.
    Stage Phase = Stage::Closed;
    int LocalPort = 0;
    uint64_t FramesSent = 0;
    uint64_t FramesReceived = 0;

    bool operator==(const ConnectionStatus&) const = default;
};

} // namespace QEL
