#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"

#include <array>
#include <utility>

namespace QEL {

namespace detail {

/// A few idle buffers that each thread keeps in front of the pool that all threads share: a thread that makes and
/// ends its own streams takes no lock for them, and one that only ends them passes them on to the pool once its shelf
/// is full.
struct StreamShelf
{
    static constexpr size_t kSize = 8;
    /// One burst of traffic must not hold its memory for good: a larger buffer is freed.
    static constexpr size_t kLargestBuffer = size_t{256} << 10;

    std::array<Bytes, kSize> Buffers;
    size_t Count = 0;
};

/// This thread's shelf once it is in use, and none again once it is gone. Plain, so that a stream reaches it without a
/// check that the thread's variables have been set up.
extern constinit thread_local StreamShelf* t_OpenStreamShelf;

} // namespace detail

/// The bytes of one frame or payload. Its memory comes from a pool that all threads share, and goes back there when
/// the stream ends, so steady traffic allocates nothing. A stream made and ended on the same thread takes and gives
/// its memory inline, from the thread's shelf.
class PooledMemoryStream
{
public:
    PooledMemoryStream() : m_Buffer(TakeBufferInline()) {}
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
        if (m_Buffer.empty()) {
            return;
        }
        if (detail::StreamShelf* shelf = detail::t_OpenStreamShelf;
            shelf && shelf->Count < detail::StreamShelf::kSize &&
            m_Buffer.size() <= detail::StreamShelf::kLargestBuffer) [[likely]] {
            shelf->Buffers[shelf->Count++] = std::move(m_Buffer);
        } else {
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
    /// Made in place from the shelf's buffer, which costs less than emptying a buffer made first.
    static Bytes TakeBufferInline()
    {
        if (detail::StreamShelf* shelf = detail::t_OpenStreamShelf; shelf && shelf->Count > 0) [[likely]] {
            return std::move(shelf->Buffers[--shelf->Count]);
        }
        return TakeBuffer();
    }
    /// The slow ways, through the pool, which also set up the thread's shelf on its first use.
    static Bytes TakeBuffer();
    static void GiveBuffer(Bytes&& buffer) noexcept;

    Bytes m_Buffer; // only the first m_Length bytes count
    size_t m_Length = 0;
};

} // namespace QEL
