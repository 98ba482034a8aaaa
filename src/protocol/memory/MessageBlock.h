#pragma once

#include "base/object/MemoryPoison.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace cspb {

/// The memory of the nested messages of one decoding, taken from it by moving a pointer, in chunks of a power of two.
/// The message that was decoded holds it; so does every message that lives in it, until it is freed. A tree freed with
/// its root stays where it is, each message destroyed in place and counted, and the block goes as a whole once its
/// last message has gone: a message that someone keeps beyond its root keeps the block too.
///
/// One thread fills it, between `Open` and `Close`; any thread may let go of it.
class MessageBlock
{
public:
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);
    static constexpr std::size_t kSmallestChunk = 512;
    static constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

    /// A block held by its opener, whose first chunk fits `expected` bytes of messages where a chunk can.
    static MessageBlock* Open(std::size_t expected);

    MessageBlock(const MessageBlock&) = delete;
    MessageBlock& operator=(const MessageBlock&) = delete;

    void* Take(std::size_t size)
    {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (size > static_cast<std::size_t>(m_End - m_Next)) [[unlikely]] {
            Grow(size);
        }
        void* memory = m_Next;
        m_Next += size;
        Unpoison(memory, size);
        return memory;
    }

    /// For a message made in what `Take` handed out: until it goes, it holds the block.
    void CountMade() noexcept { ++m_Made; }
    std::uint64_t Made() const noexcept { return m_Made; }

    /// Ends the filling: from now on each message made in it holds it, until it lets go.
    void Close() noexcept;

    /// For `count` messages that lived in the block, or its opener, that let go of it. The last frees it.
    void LetGo(std::uint64_t count) noexcept
    {
        if (m_Users.fetch_sub(count, std::memory_order_acq_rel) == count) {
            Free();
        }
    }

    /// Marks the memory of a message that was destroyed in the block, where the address sanitizer watches, so that a
    /// use of it is still found while the block lives on.
    static void Poison(const void* memory, std::size_t size) noexcept { base::PoisonMemory(memory, size); }

    /// How many chunks this thread keeps for later blocks.
    static std::size_t SpareChunks();

    struct Chunk;

private:
    /// While the block is filled, its users count from here, so that a message that goes meanwhile on another thread
    /// never brings them to zero; `Close` adds what was made and takes this away.
    static constexpr std::uint64_t kFilling = std::uint64_t{1} << 62;

    explicit MessageBlock(Chunk* first);
    ~MessageBlock() = default;

    void Grow(std::size_t size);
    void Free() noexcept;
    static void Unpoison(const void* memory, std::size_t size) noexcept { base::UnpoisonMemory(memory, size); }

    std::atomic<std::uint64_t> m_Users{kFilling + 1};
    std::uint64_t m_Made = 0;
    char* m_Next = nullptr;
    char* m_End = nullptr;
    Chunk* m_Chunks = nullptr;
};

} // namespace cspb
