#include "net/codec/PooledMemoryStream.h"

#include "base/object/Immortal.h"

#include <array>
#include <mutex>

namespace QEL {
namespace {

using detail::StreamShelf;

/// Buffers move between a shelf and the pool this many at a time, under one lock: a thread that only makes streams,
/// or only ends them, as the connection's thread and the main thread do with payloads, takes the lock once for so
/// many streams instead of once for each.
constexpr size_t kBatch = StreamShelf::kSize / 2;

class MemoryStreamPool
{
public:
    MemoryStreamPool() { m_Idle.reserve(kMostBuffers); }

    /// Fills an empty shelf with up to a batch of buffers; none if the pool has none.
    void Refill(StreamShelf& shelf)
    {
        const std::scoped_lock lock(m_Mutex);
        while (shelf.Count < kBatch && !m_Idle.empty()) {
            shelf.Buffers[shelf.Count++] = std::move(m_Idle.back());
            m_Idle.pop_back();
        }
    }

    /// Takes a batch off a full shelf; those beyond the pool's count are freed.
    void Drain(StreamShelf& shelf)
    {
        std::array<Bytes, kBatch> freed;
        const std::scoped_lock lock(m_Mutex);
        for (Bytes& buffer : freed) {
            Bytes& taken = shelf.Buffers[--shelf.Count];
            (m_Idle.size() < kMostBuffers ? m_Idle.emplace_back() : buffer) = std::move(taken);
        }
    }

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
        if (buffer.empty() || buffer.size() > StreamShelf::kLargestBuffer) {
            return;
        }
        const std::scoped_lock lock(m_Mutex);
        if (m_Idle.size() < kMostBuffers) {
            m_Idle.push_back(std::move(buffer));
        }
    }

private:
    // One burst of traffic must not hold its memory for good: buffers beyond this count are freed.
    static constexpr size_t kMostBuffers = 64;

    std::mutex m_Mutex;
    std::vector<Bytes> m_Idle;
};

/// Set while this thread's shelf is gone: streams that end at the very end of a thread go to the pool.
constinit thread_local bool t_ShelfClosed = false;

/// A thread's shelf, whose buffers go to the pool as the thread ends, for the threads that go on.
struct OwnedShelf
{
    StreamShelf Shelf;
    ~OwnedShelf()
    {
        t_ShelfClosed = true;
        detail::t_OpenStreamShelf = nullptr;
        while (Shelf.Count > 0) {
            Immortal<MemoryStreamPool>().Release(std::move(Shelf.Buffers[--Shelf.Count]));
        }
    }
};

thread_local OwnedShelf t_Shelf;

StreamShelf* OpenThisThreadsShelf()
{
    if (StreamShelf* shelf = detail::t_OpenStreamShelf) {
        return shelf;
    }
    if (t_ShelfClosed) {
        return nullptr;
    }
    detail::t_OpenStreamShelf = &t_Shelf.Shelf;
    return detail::t_OpenStreamShelf;
}

} // namespace

constinit thread_local detail::StreamShelf* detail::t_OpenStreamShelf = nullptr;

Bytes PooledMemoryStream::TakeBuffer()
{
    StreamShelf* shelf = OpenThisThreadsShelf();
    if (!shelf) {
        return Immortal<MemoryStreamPool>().Get();
    }
    if (shelf->Count == 0) {
        Immortal<MemoryStreamPool>().Refill(*shelf);
    }
    return shelf->Count > 0 ? std::move(shelf->Buffers[--shelf->Count]) : Bytes();
}

void PooledMemoryStream::GiveBuffer(Bytes&& buffer) noexcept
{
    StreamShelf* shelf = OpenThisThreadsShelf();
    if (!shelf || buffer.size() > StreamShelf::kLargestBuffer) {
        Immortal<MemoryStreamPool>().Release(std::move(buffer));
        return;
    }
    if (shelf->Count == StreamShelf::kSize) {
        Immortal<MemoryStreamPool>().Drain(*shelf);
    }
    shelf->Buffers[shelf->Count++] = std::move(buffer);
}

void PooledMemoryStream::Write(ByteSpan bytes)
{
    std::ranges::copy(bytes, Extend(bytes.size()).begin());
}

} // namespace QEL
