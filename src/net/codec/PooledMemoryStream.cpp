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

    void Give(Bytes&& buffer)
    {
        if (Count < kSize && buffer.size() <= MemoryStreamPool::kLargestBuffer) {
            Buffers[Count++] = std::move(buffer);
        } else {
            Immortal<MemoryStreamPool>().Release(std::move(buffer));
        }
    }

    std::array<Bytes, kSize> Buffers;
    std::size_t Count = 0;
};

/// This thread's shelf once it is in use, and none again once it is gone. Plain, so that a stream reaches it without a
/// check that the thread's variables have been set up.
constinit thread_local ThreadShelf* t_OpenShelf = nullptr;
/// Set while this thread's shelf is gone: streams that end at the very end of a thread go to the pool.
constinit thread_local bool t_ShelfClosed = false;

struct OwnedShelf
{
    ThreadShelf Shelf;
    ~OwnedShelf()
    {
        t_ShelfClosed = true;
        t_OpenShelf = nullptr;
    }
};

thread_local OwnedShelf t_Shelf;

ThreadShelf* ThisThreadShelf()
{
    if (ThreadShelf* shelf = t_OpenShelf) [[likely]] {
        return shelf;
    }
    if (t_ShelfClosed) {
        return nullptr;
    }
    t_OpenShelf = &t_Shelf.Shelf;
    return t_OpenShelf;
}

} // namespace

Bytes PooledMemoryStream::TakeBuffer()
{
    ThreadShelf* shelf = ThisThreadShelf();
    return shelf ? shelf->Take() : Immortal<MemoryStreamPool>().Get();
}

void PooledMemoryStream::GiveBuffer(Bytes&& buffer) noexcept
{
    if (ThreadShelf* shelf = ThisThreadShelf()) {
        shelf->Give(std::move(buffer));
    } else {
        Immortal<MemoryStreamPool>().Release(std::move(buffer));
    }
}

void PooledMemoryStream::Write(ByteSpan bytes)
{
    std::ranges::copy(bytes, Extend(bytes.size()).begin());
}

} // namespace QEL
