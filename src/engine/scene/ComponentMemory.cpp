#include "engine/scene/ComponentMemory.h"

#include "base/object/MemoryPoison.h"

#include <new>
#include <utility>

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
        base::UnpoisonMemory(cell, cellSize);
        sizeClass.Free = cell->Next;
        return cell;
    }
    if (sizeClass.Fresh == sizeClass.FreshEnd) {
        Grow(sizeClass, cellSize);
    }
    void* const cell = sizeClass.Fresh;
    sizeClass.Fresh += cellSize;
    base::UnpoisonMemory(cell, cellSize);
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
    base::PoisonMemory(memory, CellSize(index));
}

void ComponentMemory::Grow(SizeClass& sizeClass, std::size_t cellSize)
{
    const std::size_t bytes = (kBlockBytes + cellSize - 1) / cellSize * cellSize;
    m_Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    sizeClass.Fresh = m_Blocks.back().get();
    sizeClass.FreshEnd = sizeClass.Fresh + bytes;
    // Cells not yet handed out are as good as freed.
    base::PoisonMemory(sizeClass.Fresh, bytes);
}

} // namespace engine::detail
