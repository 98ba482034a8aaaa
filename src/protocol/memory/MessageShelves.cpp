#include "protocol/memory/MessageShelves.h"

#include <new>

namespace cspb {
namespace {

/// Set while this thread's shelves are gone: messages freed at the very end of a thread bypass them.
thread_local bool t_ShelvesClosed = false;

struct ThreadShelves
{
    MessageShelves Shelves;
    ~ThreadShelves() { t_ShelvesClosed = true; }
};

thread_local ThreadShelves t_Shelves;

} // namespace

MessageShelves::~MessageShelves()
{
    for (std::size_t shelf = 0; shelf < kShelves; ++shelf) {
        while (FreeBlock* block = m_Shelves[shelf].First) {
            m_Shelves[shelf].First = block->Next;
            ::operator delete(block, BlockSize(shelf));
        }
    }
}

void* MessageShelves::Take(std::size_t size)
{
    if (size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t index = ShelfOf(size);
    Shelf& shelf = m_Shelves[index];
    if (FreeBlock* block = shelf.First) {
        shelf.First = block->Next;
        --shelf.Count;
        return block;
    }
    return ::operator new(BlockSize(index));
}

void MessageShelves::Give(void* block, std::size_t size) noexcept
{
    if (size == 0 || size > kLargest) {
        ::operator delete(block, size);
        return;
    }
    const std::size_t index = ShelfOf(size);
    Shelf& shelf = m_Shelves[index];
    if ((shelf.Count + 1) * BlockSize(index) > kKeptBytes) {
        ::operator delete(block, BlockSize(index));
        return;
    }
    shelf.First = new (block) FreeBlock{shelf.First};
    ++shelf.Count;
}

std::size_t MessageShelves::Kept(std::size_t size) const
{
    return size == 0 || size > kLargest ? 0 : m_Shelves[ShelfOf(size)].Count;
}

MessageShelves* MessageShelves::ThisThread()
{
    return t_ShelvesClosed ? nullptr : &t_Shelves.Shelves;
}

} // namespace cspb
