#pragma once

#include "base/bytes/Bytes.h"

#include <array>
#include <cstdint>

// Counter mode of our own on the 256-bit AES instructions, two blocks to a register and sixteen in flight. The cipher
// library of the system runs counter mode on them only where the processor also has 512-bit registers; elsewhere it
// keeps to one block a register, at some half the rate. Every network frame goes through counter mode in both
// directions, so `AesCtr` takes this kernel wherever the processor has the instructions, and the library elsewhere.
namespace base::detail {

/// Each round's key twice over, once for each block of a register; 15 rounds' keys at most.
using AesRoundKeys = std::array<std::array<uint8_t, 32>, 15>;

class AesCtrKernel
{
public:
    /// Whether this processor (and its system) runs the kernel's instructions.
    static bool Supported();

    /// The key has 16, 24 or 32 bytes and the counter 16; the caller checks them. Needs `Supported()`.
    AesCtrKernel(ByteSpan key, ByteSpan counter);
    AesCtrKernel(const AesCtrKernel&) = delete;
    AesCtrKernel& operator=(const AesCtrKernel&) = delete;
    ~AesCtrKernel();

    /// Runs the stream over the data into the output, which holds as many bytes; the two may be the same bytes.
    void Transform(ByteSpan data, uint8_t* output);

private:
    alignas(32) AesRoundKeys m_RoundKeys{};
    int m_Rounds = 0;
    // The next counter block, as a number of 128 bits.
    uint64_t m_CounterHigh = 0;
    uint64_t m_CounterLow = 0;
    // The key stream of the block that the last call ended in, and how much of it is used.
    std::array<uint8_t, 16> m_Pad{};
    size_t m_PadUsed = 16;
};

/// For tests: whether `AesCtr` streams made from now on may use the kernel. Gives the previous setting.
bool AllowAesCtrKernel(bool allowed);
bool AesCtrKernelAllowed();

} // namespace base::detail
