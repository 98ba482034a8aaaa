#include "engine/scene/ComponentMemory.h"

#include <new>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) (static_cast<void>(address), static_cast<void>(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) (static_cast<void>(address), static_cast<void>(size))
#endif

namespace engine::detail {
namespace {

/// A block holds at least this many bytes of cells: some hundreds of components of a usual size.
constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

} // namespace

ComponentMemory& ComponentMemory::Shared()
{
    // Never destroyed: components in statics may end after it would.
    static auto* const memory = new ComponentMemory;
    return *memory;
}

void* ComponentMemory::Allocate(std::size_t size)
{
    if (size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t index = ClassOf(size);
    const std::size_t cellSize = CellSize(index);
    const std::lock_guard lock(m_Mutex);
    SizeClass& sizeClass = m_Classes[index];
    if (FreeCell* const cell = sizeClass.Free) {
        ASAN_UNPOISON_MEMORY_REGION(cell, cellSize);
        sizeClass.Free = cell->Next;
        return cell;
    }
    if (sizeClass.Fresh == sizeClass.FreshEnd) {
        Grow(sizeClass, cellSize);
    }
    void* const cell = sizeClass.Fresh;
    sizeClass.Fresh += cellSize;
    ASAN_UNPOISON_MEMORY_REGION(cell, cellSize);
    return cell;
}

void ComponentMemory::Free(void* memory, std::size_t size) noexcept
{
    if (memory == nullptr) {
        return;
    }
    if (size == 0 || size > kLargest) {
        ::operator delete(memory, size);
        return;
    }
    const std::size_t index = ClassOf(size);
    const std::lock_guard lock(m_Mutex);
    SizeClass& sizeClass = m_Classes[index];
    sizeClass.Free = ::new (memory) FreeCell{sizeClass.Free};
    ASAN_POISON_MEMORY_REGION(memory, CellSize(index));
}

void ComponentMemory::Grow(SizeClass& sizeClass, std::size_t cellSize)
{
    const std::size_t bytes = (kBlockBytes + cellSize - 1) / cellSize * cellSize;
    m_Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    sizeClass.Fresh = m_Blocks.back().get();
    sizeClass.FreshEnd = sizeClass.Fresh + bytes;
    // Cells not yet handed out are as good as freed.
    ASAN_POISON_MEMORY_REGION(sizeClass.Fresh, bytes);
}

} // namespace engine::detail
