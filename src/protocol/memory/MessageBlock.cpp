#include "protocol/memory/MessageBlock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <utility>

namespace cspb {

struct alignas(MessageBlock::kAlignment) MessageBlock::Chunk
{
    Chunk* Next = nullptr;
    std::size_t Size = 0;

    char* Begin() { return reinterpret_cast<char*>(this + 1); }
    char* End() { return reinterpret_cast<char*>(this) + Size; }
};

namespace {

using Chunk = MessageBlock::Chunk;

constexpr std::size_t kClasses =
    std::countr_zero(MessageBlock::kLargestChunk) - std::countr_zero(MessageBlock::kSmallestChunk) + 1;

// Under the address sanitizer every chunk goes back at once, so that it finds a use after its block has gone.
constexpr bool kKeepSpares = !base::kAddressSanitized;

/// A chunk of each size that this thread freed last, for the next block: a block that comes and goes with every
/// message of its kind would otherwise take its chunks from the general allocator each time.
constinit thread_local std::array<Chunk*, kClasses> t_Spares{};
constinit thread_local bool t_SparesClosed = false;

struct SpareKeeper
{
    bool Joined = false;
    ~SpareKeeper()
    {
        t_SparesClosed = true;
        for (Chunk*& spare : t_Spares) {
            ::operator delete(std::exchange(spare, nullptr), std::align_val_t{MessageBlock::kAlignment});
        }
    }
};

std::size_t ClassOf(std::size_t size)
{
    return static_cast<std::size_t>(std::countr_zero(std::bit_ceil(size)) -
                                    std::countr_zero(MessageBlock::kSmallestChunk));
}

/// A chunk that holds at least `size` bytes, header included, of a power of two up to the largest; larger only for a
/// single larger message.
Chunk* NewChunk(std::size_t size)
{
    size = std::max(size, MessageBlock::kSmallestChunk);
    if (size <= MessageBlock::kLargestChunk) {
        size = std::bit_ceil(size);
        if (Chunk* spare = std::exchange(t_Spares[ClassOf(size)], nullptr)) {
            return spare;
        }
    }
    void* memory = ::operator new(size, std::align_val_t{MessageBlock::kAlignment});
    return ::new (memory) Chunk{.Next = nullptr, .Size = size};
}

void FreeChunk(Chunk* chunk) noexcept
{
    if (kKeepSpares && !t_SparesClosed && chunk->Size <= MessageBlock::kLargestChunk) {
        Chunk*& spare = t_Spares[ClassOf(chunk->Size)];
        if (!spare) {
            thread_local SpareKeeper keeper;
            keeper.Joined = true;
            chunk->Next = nullptr;
            spare = chunk;
            return;
        }
    }
    ::operator delete(chunk, std::align_val_t{MessageBlock::kAlignment});
}

} // namespace

MessageBlock* MessageBlock::Open(std::size_t expected)
{
    Chunk* first = NewChunk(std::min(sizeof(Chunk) + sizeof(MessageBlock) + expected, kLargestChunk));
    return ::new (first->Begin()) MessageBlock(first);
}

MessageBlock::MessageBlock(Chunk* first)
    : m_Next(first->Begin() + ((sizeof(MessageBlock) + kAlignment - 1) & ~(kAlignment - 1))),
      m_End(first->End()),
      m_Chunks(first)
{
    Poison(m_Next, static_cast<std::size_t>(m_End - m_Next));
}

void MessageBlock::Grow(std::size_t size)
{
    const std::size_t last = m_Chunks->Size;
    Chunk* chunk = NewChunk(std::max(sizeof(Chunk) + size, last < kLargestChunk ? 2 * last : last));
    chunk->Next = m_Chunks;
    m_Chunks = chunk;
    m_Next = chunk->Begin();
    m_End = chunk->End();
    Poison(m_Next, static_cast<std::size_t>(m_End - m_Next));
}

void MessageBlock::Close() noexcept
{
    // Unsigned arithmetic wraps: this adds what was made and takes the filling's count away in one step.
    LetGo(kFilling - m_Made);
}

void MessageBlock::Free() noexcept
{
    Chunk* chunk = m_Chunks;
    this->~MessageBlock();
    while (chunk) {
        Chunk* next = chunk->Next;
        Unpoison(chunk->Begin(), static_cast<std::size_t>(chunk->End() - chunk->Begin()));
        FreeChunk(chunk);
        chunk = next;
    }
}

std::size_t MessageBlock::SpareChunks()
{
    std::size_t count = 0;
    for (const Chunk* spare : t_Spares) {
        count += spare ? 1 : 0;
    }
    return count;
}

} // namespace cspb
