#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"

namespace QEL {

/// The bytes of one frame or payload. Its memory comes from a pool that all threads share, and goes back there when
/// the stream ends, so steady traffic allocates nothing.
class PooledMemoryStream
{
public:
    PooledMemoryStream();
    PooledMemoryStream(PooledMemoryStream&& other) noexcept;
    PooledMemoryStream& operator=(PooledMemoryStream&& other) noexcept;
    ~PooledMemoryStream();

    ByteSpan Data() const { return {m_Buffer.data(), m_Length}; }

    void Write(ByteSpan bytes);
    /// Grows by `count` bytes, which the caller must fill before the next write.
    std::span<uint8_t> Extend(size_t count);

private:
    Bytes m_Buffer; // only the first m_Length bytes count
    size_t m_Length = 0;
};

} // namespace QEL
