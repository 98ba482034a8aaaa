#include "engine/scene/ComponentMemory.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>

namespace engine {
namespace {

using detail::ComponentMemory;

std::uintptr_t AddressOf(const void* memory)
{
    return reinterpret_cast<std::uintptr_t>(memory);
}

TEST(ComponentMemoryTest, CellsOfOneSizeLieSideBySideAndAFreedOneIsTheNextToGo)
{
    ComponentMemory memory;
    // 100 and 112 bytes share the cells of 112; 113 takes the next size.
    void* const first = memory.Allocate(112);
    void* const second = memory.Allocate(100);
    void* const other = memory.Allocate(113);
    void* const third = memory.Allocate(112);
    EXPECT_EQ(AddressOf(second), AddressOf(first) + 112);
    EXPECT_EQ(AddressOf(third), AddressOf(second) + 112);
    EXPECT_EQ(AddressOf(other) % ComponentMemory::kStep, 0u);

    memory.Free(second, 100);
    memory.Free(other, 113);
    EXPECT_EQ(memory.Allocate(112), second);
    EXPECT_EQ(memory.Allocate(128), other);
    EXPECT_EQ(AddressOf(memory.Allocate(112)), AddressOf(third) + 112);
}

TEST(ComponentMemoryTest, CellsKeepWhatIsWrittenInThemAcrossBlocksAndSizes)
{
    ComponentMemory memory;
    struct Taken
    {
        unsigned char* Memory;
        std::size_t Size;
    };
    std::vector<Taken> taken;
    // Several blocks of each size, with the largest pooled size and one past it among them.
    for (int i = 0; i < 3000; ++i) {
        const std::size_t size = 1 + (i * 37) % (ComponentMemory::kLargest + 16);
        auto* const cell = static_cast<unsigned char*>(memory.Allocate(size));
        ASSERT_EQ(AddressOf(cell) % ComponentMemory::kStep, 0u) << size;
        std::memset(cell, i & 0xff, size);
        taken.push_back({cell, size});
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const Taken& cell = taken[i];
        EXPECT_TRUE(
            std::all_of(cell.Memory, cell.Memory + cell.Size, [i](unsigned char byte) { return byte == (i & 0xff); }))
            << "cell " << i << " of " << cell.Size << " bytes was overwritten";
    }
    for (const Taken& cell : taken) {
        memory.Free(cell.Memory, cell.Size);
    }
}

TEST(ComponentMemoryTest, ThreadsTakeAndGiveCellsAtOnce)
{
    ComponentMemory memory;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::vector<void*>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&memory, &mine = kept[t]] {
            for (int i = 0; i < kRounds; ++i) {
                void* const cell = memory.Allocate(64);
                std::memset(cell, 0, 64);
                if (i % 2 == 0) {
                    memory.Free(cell, 64);
                } else {
                    mine.push_back(cell);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<void*> distinct;
    for (const std::vector<void*>& mine : kept) {
        distinct.insert(mine.begin(), mine.end());
    }
    EXPECT_EQ(distinct.size(), std::size_t{kThreads * kRounds / 2});
}

struct Small : Component
{
    int Count = 0;
};

using ComponentMemoryScene = test::EngineTest;

TEST_F(ComponentMemoryScene, ComponentsOfAKindMadeOneAfterAnotherLieSideBySide)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer each component has memory of its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "under the address sanitizer each component has memory of its own";
#endif
#endif
    std::vector<Ref<Small>> components;
    for (int i = 0; i < 100; ++i) {
        components.push_back(Node::Create("n")->AddComponent<Small>());
    }
    constexpr auto kCell = static_cast<std::ptrdiff_t>((sizeof(Small) + ComponentMemory::kStep - 1) /
                                                       ComponentMemory::kStep * ComponentMemory::kStep);
    int adjacent = 0;
    for (std::size_t i = 1; i < components.size(); ++i) {
        const auto step =
            static_cast<std::ptrdiff_t>(AddressOf(components[i].Get()) - AddressOf(components[i - 1].Get()));
        adjacent += step == kCell || step == -kCell;
    }
    // Only where one block ends and the next begins, or where earlier components left gaps, may two lie apart.
    EXPECT_GE(adjacent, 90);
}

} // namespace
} // namespace engine
