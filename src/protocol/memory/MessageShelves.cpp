/*
 * Holds the rarer paths of the shelves: opening them for a thread, emptying them at its end and
 * falling back to the general allocator.
 */
#include "protocol/memory/MessageShelves.h"

#include <new>

namespace cspb {

constinit thread_local MessageShelves* detail::t_OpenShelves = nullptr;

namespace {

/// Set while this thread's shelves are gone: messages freed at the very end of a thread bypass them.
thread_local bool t_ShelvesClosed = false;

struct ThreadShelves
{
    MessageShelves Shelves;
    ~ThreadShelves()
    {
        // This body runs before the member Shelves is destroyed, so messages freed later on this
        // thread already find the shelves closed and bypass them.
        t_ShelvesClosed = true;
        detail::t_OpenShelves = nullptr;
    }
};

thread_local ThreadShelves t_Shelves;

} // namespace

MessageShelves::~MessageShelves()
{
    for (std::size_t shelf = 0; shelf < kShelves; ++shelf) {
        // The link to the next block lies in the block itself, so it must be read before the block
        // is freed.
        while (FreeBlock* block = m_Shelves[shelf].First) {
            m_Shelves[shelf].First = block->Next;
            ::operator delete(block, BlockSize(shelf));
        }
    }
}

void* MessageShelves::TakeNew(std::size_t size)
{
    return ::operator new(Rounded(size));
}

void MessageShelves::GiveBack(void* block, std::size_t size) noexcept
{
    ::operator delete(block, Rounded(size));
}

std::size_t MessageShelves::Kept(std::size_t size) const
{
    return size == 0 || size > kLargest ? 0 : m_Shelves[ShelfOf(size)].Count;
}

MessageShelves* MessageShelves::OpenThisThread()
{
    if (t_ShelvesClosed) {
        return nullptr;
    }
    detail::t_OpenShelves = &t_Shelves.Shelves;
    return detail::t_OpenShelves;
}

} // namespace cspb
