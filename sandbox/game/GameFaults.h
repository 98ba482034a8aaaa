#pragma once

#include <cstddef>
#include <cstdint>

namespace sandbox {

/// The ways in which the game host can be told to misbehave.
struct GameFaults
{
    /// New connections are refused, as by a server that is down. The port stays reserved.
    bool IsDown = false;
    /// Nothing is read or written, key exchanges included. Both catch up afterwards.
    bool IsStalled = false;
    /// The most bytes that one write carries; 0 for no limit.
    size_t WriteSize = 0;
    /// The length that the answer to the key exchange states.
    uint32_t StatedKeyLength = 16;
};

} // namespace sandbox
