#include "net/codec/PooledMemoryStream.h"

#include "base/object/Immortal.h"

#include <array>
#include <mutex>

namespace QEL {
namespace {

class MemoryStreamPool
{
public:
    MemoryStreamPool() { m_Idle.reserve(kMostBuffers); }

    Bytes Get()
    {
        const std::scoped_lock lock(m_Mutex);
        if (m_Idle.empty()) {
            return {};
        }
        Bytes buffer = std::move(m_Idle.back());
        m_Idle.pop_back();
        return buffer;
    }

    void Release(Bytes buffer)
    {
        if (buffer.empty() || buffer.size() > kLargestBuffer) {
            return;
        }
        const std::scoped_lock lock(m_Mutex);
        if (m_Idle.size() < kMostBuffers) {
            m_Idle.push_back(std::move(buffer));
        }
    }

    // One burst of traffic must not hold its memory for good: a larger buffer is freed, and so are those beyond the
    // pool's count.
    static constexpr size_t kLargestBuffer = size_t{256} << 10;

private:
    static constexpr size_t kMostBuffers = 64;

    std::mutex m_Mutex;
    std::vector<Bytes> m_Idle;
};

/// A few idle buffers that each thread keeps in front of the pool: a thread that makes and ends its own streams takes
/// no lock for them, and one that only ends them passes them on to the pool once its shelf is full.
struct ThreadShelf
{
    static constexpr std::size_t kSize = 4;

    Bytes Take() { return Count > 0 ? std::move(Buffers[--Count]) : Immortal<MemoryStreamPool>().Get(); }

    void Give(Bytes buffer)
    {
        if (Count < kSize && !buffer.empty() && buffer.size() <= MemoryStreamPool::kLargestBuffer) {
            Buffers[Count++] = std::move(buffer);
        } else {
            Immortal<MemoryStreamPool>().Release(std::move(buffer));
        }
    }

    std::array<Bytes, kSize> Buffers;
    std::size_t Count = 0;
};

thread_local ThreadShelf t_Shelf;

} // namespace

PooledMemoryStream::PooledMemoryStream() : m_Buffer(t_Shelf.Take()) {}

PooledMemoryStream::PooledMemoryStream(PooledMemoryStream&& other) noexcept
    : m_Buffer(std::move(other.m_Buffer)), m_Length(std::exchange(other.m_Length, 0))
{}

PooledMemoryStream& PooledMemoryStream::operator=(PooledMemoryStream&& other) noexcept
{
    std::swap(m_Buffer, other.m_Buffer);
    std::swap(m_Length, other.m_Length);
    return *this;
}

PooledMemoryStream::~PooledMemoryStream()
{
    t_Shelf.Give(std::move(m_Buffer));
}

void PooledMemoryStream::Write(ByteSpan bytes)
{
    std::ranges::copy(bytes, Extend(bytes.size()).begin());
}

std::span<uint8_t> PooledMemoryStream::Extend(size_t count)
{
    const size_t start = m_Length;
    if (m_Buffer.size() < start + count) {
        m_Buffer.resize(start + count);
    }
    m_Length += count;
    return std::span(m_Buffer).subspan(start, count);
}

} // namespace QEL
