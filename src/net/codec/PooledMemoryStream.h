#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"

#include <utility>

namespace QEL {

/// The bytes of one frame or payload. Its memory comes from a pool that all threads share, and goes back there when
/// the stream ends, so steady traffic allocates nothing.
class PooledMemoryStream
{
public:
    PooledMemoryStream() : m_Buffer(TakeBuffer()) {}
    PooledMemoryStream(PooledMemoryStream&& other) noexcept
        : m_Buffer(std::move(other.m_Buffer)), m_Length(std::exchange(other.m_Length, 0))
    {}
    PooledMemoryStream& operator=(PooledMemoryStream&& other) noexcept
    {
        std::swap(m_Buffer, other.m_Buffer);
        std::swap(m_Length, other.m_Length);
        return *this;
    }
    /// A stream that was moved from holds no memory, and ends without a word to the pool.
    ~PooledMemoryStream()
    {
        if (!m_Buffer.empty()) {
            GiveBuffer(std::move(m_Buffer));
        }
    }

    ByteSpan Data() const { return {m_Buffer.data(), m_Length}; }

    void Write(ByteSpan bytes);
    /// Grows by `count` bytes, which the caller must fill before the next write.
    std::span<uint8_t> Extend(size_t count)
    {
        const size_t start = m_Length;
        if (m_Buffer.size() < start + count) {
            m_Buffer.resize(start + count);
        }
        m_Length += count;
        return std::span(m_Buffer).subspan(start, count);
    }

private:
    static Bytes TakeBuffer();
    static void GiveBuffer(Bytes&& buffer) noexcept;

    Bytes m_Buffer; // only the first m_Length bytes count
    size_t m_Length = 0;
};

} // namespace QEL
