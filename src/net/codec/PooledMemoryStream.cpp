#include "net/codec/PooledMemoryStream.h"

#include "base/object/Immortal.h"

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
        if (buffer.empty() || buffer.size() > detail::StreamShelf::kLargestBuffer) {
            return;
        }
        const std::scoped_lock lock(m_Mutex);
        if (m_Idle.size() < kMostBuffers) {
            m_Idle.push_back(std::move(buffer));
        }
    }

private:
    // One burst of traffic must not hold its memory for good: buffers beyond this count are freed too.
    static constexpr size_t kMostBuffers = 64;

    std::mutex m_Mutex;
    std::vector<Bytes> m_Idle;
};

/// Set while this thread's shelf is gone: streams that end at the very end of a thread go to the pool.
constinit thread_local bool t_ShelfClosed = false;

struct OwnedShelf
{
    detail::StreamShelf Shelf;
    ~OwnedShelf()
    {
        t_ShelfClosed = true;
        detail::t_OpenStreamShelf = nullptr;
    }
};

thread_local OwnedShelf t_Shelf;

detail::StreamShelf* OpenThisThreadsShelf()
{
    if (detail::StreamShelf* shelf = detail::t_OpenStreamShelf) {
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
    detail::StreamShelf* shelf = OpenThisThreadsShelf();
    if (shelf && shelf->Count > 0) {
        return std::move(shelf->Buffers[--shelf->Count]);
    }
    return Immortal<MemoryStreamPool>().Get();
}

void PooledMemoryStream::GiveBuffer(Bytes&& buffer) noexcept
{
    detail::StreamShelf* shelf = OpenThisThreadsShelf();
    if (shelf && shelf->Count < detail::StreamShelf::kSize && buffer.size() <= detail::StreamShelf::kLargestBuffer) {
        shelf->Buffers[shelf->Count++] = std::move(buffer);
    } else {
        Immortal<MemoryStreamPool>().Release(std::move(buffer));
    }
}

void PooledMemoryStream::Write(ByteSpan bytes)
{
    std::ranges::copy(bytes, Extend(bytes.size()).begin());
}

} // namespace QEL
