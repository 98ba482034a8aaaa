#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::detail {

/// Where components live. A frame's passes call the components in the order in which they were enabled, which for
/// most scenes is the order in which they were made. Taken from the common heap, they lie scattered among their
/// nodes, names and lists, several hundred bytes apart, so that a pass over thousands reads a few lines of memory for
/// each and roams over more pages than the processor keeps at hand. Here components of one size lie side by side
/// instead, in blocks that a pass reads one line after the next.
///
/// Sizes are rounded up to `kStep`; larger ones than `kLargest` come from the common heap. A cell that is freed is
/// kept for the next component of its size, and blocks are never given back. Any thread.
class ComponentMemory
{
public:
    static constexpr std::size_t kStep = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t kLargest = 512;

    /// The memory that `Component`'s `new` takes from, but under the address sanitizer, which then keeps each
    /// component apart so that a use after freeing is still found.
    static ComponentMemory& Shared();

    void* Allocate(std::size_t size);
    /// `size` is the one that `Allocate` was asked for.
    void Free(void* memory, std::size_t size) noexcept;

private:
    struct FreeCell
    {
        FreeCell* Next;
    };

    /// The cells of one size. A new block is handed out from its start; a freed cell is the next to go.
    struct SizeClass
    {
        FreeCell* Free = nullptr;
        std::byte* Fresh = nullptr;
        std::byte* FreshEnd = nullptr;
    };

    static constexpr std::size_t kClassCount = kLargest / kStep;

    static std::size_t ClassOf(std::size_t size) { return (size - 1) / kStep; }
    static std::size_t CellSize(std::size_t sizeClass) { return (sizeClass + 1) * kStep; }
    void Grow(SizeClass& sizeClass, std::size_t cellSize);

    std::mutex m_Mutex;
    std::array<SizeClass, kClassCount> m_Classes{};
    std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
};

} // namespace engine::detail
