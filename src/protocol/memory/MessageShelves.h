#pragma once

#include <array>
#include <cstddef>
#include <new>

namespace cspb {

class MessageShelves;

namespace detail {

/// This thread's shelves once they are in use, and none again once they are gone. Plain, so that reading it needs no
/// check that the thread's variables have been set up.
extern constinit thread_local MessageShelves* t_OpenShelves;

} // namespace detail

/// Keeps the memory of freed messages for the next ones of about the same size. A log-in brings thousands of small
/// messages at once, and the general allocator pays much more for them than for a block taken off a shelf.
///
/// Sizes are rounded up to 16 bytes; larger blocks than `kLargest` pass straight through. Each shelf keeps at most
/// `kKeptBytes`; what is given beyond goes back to the general allocator. One thread only: each thread has its own.
class MessageShelves
{
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kKeptBytes = 128 * 1024;

    MessageShelves() = default;
    MessageShelves(const MessageShelves&) = delete;
    MessageShelves& operator=(const MessageShelves&) = delete;
    ~MessageShelves();

    void* Take(std::size_t size)
    {
        if (size - 1 < kLargest) [[likely]] {
            Shelf& shelf = m_Shelves[ShelfOf(size)];
            if (FreeBlock* block = shelf.First) [[likely]] {
                // The blocks lie in the order in which they were freed, so the next is asked for ahead.
                shelf.First = block->Next;
                __builtin_prefetch(shelf.First, 1);
                --shelf.Count;
                return block;
            }
        }
        return TakeNew(size);
    }

    /// `size` is the one that `Take` was asked for.
    void Give(void* block, std::size_t size) noexcept
    {
        if (size - 1 < kLargest) [[likely]] {
            const std::size_t index = ShelfOf(size);
            Shelf& shelf = m_Shelves[index];
            if ((shelf.Count + 1) * BlockSize(index) <= kKeptBytes) [[likely]] {
                shelf.First = new (block) FreeBlock{shelf.First};
                ++shelf.Count;
                return;
            }
        }
        GiveBack(block, size);
    }

    /// The size that a block asked for with `size` really has; the same for blocks that bypass the shelves.
    static std::size_t Rounded(std::size_t size)
    {
        return size == 0 || size > kLargest ? size : BlockSize(ShelfOf(size));
    }

    /// How many blocks wait on the shelf of that size.
    std::size_t Kept(std::size_t size) const;

    /// This thread's shelves, none once the thread has begun to end. Every message asks, as it is made and freed.
    static MessageShelves* ThisThread()
    {
        if (MessageShelves* shelves = detail::t_OpenShelves) [[likely]] {
            return shelves;
        }
        return OpenThisThread();
    }

private:
    static MessageShelves* OpenThisThread();
    /// What `Take` and `Give` do when the shelf can't serve: the general allocator.
    static void* TakeNew(std::size_t size);
    static void GiveBack(void* block, std::size_t size) noexcept;

    struct FreeBlock
    {
        FreeBlock* Next;
    };
    struct Shelf
    {
        FreeBlock* First = nullptr;
        std::size_t Count = 0;
    };

    static constexpr std::size_t kShelves = kLargest / kGranule;

    static std::size_t ShelfOf(std::size_t size) { return (size - 1) / kGranule; }
    static std::size_t BlockSize(std::size_t shelf) { return (shelf + 1) * kGranule; }

    std::array<Shelf, kShelves> m_Shelves{};
};

} // namespace cspb
