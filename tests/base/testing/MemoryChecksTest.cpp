#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q7_ADDRESS_SANITIZER 1
#endif
#endif

namespace test {
namespace {

#if defined(Q7_ADDRESS_SANITIZER)
// Frees a block, then `megabytes` more of other blocks, and reads the first block after all.
void ReadAfterFreeing(std::size_t megabytes)
{
    auto* block = new char[256];
    block[0] = 1;
    delete[] block;
    constexpr std::size_t kStep = 64 << 10;
    for (std::size_t freed = 0; freed < (megabytes << 20); freed += kStep) {
        std::make_unique<char[]>(kStep).reset();
    }
    const volatile char* read = block;
    static_cast<void>(*read);
}
#endif

// The test programs keep less of the freed memory than the sanitizer's default: a use after free must still be found
// as long as less than that limit was freed since.
TEST(MemoryChecks, AUseOfABlockFreedWithinTheLastTensOfMegabytesFreedIsCaught)
{
#if defined(Q7_ADDRESS_SANITIZER)
    for (const std::size_t megabytes : {0, 16, 48}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB freed after the block");
        EXPECT_DEATH(ReadAfterFreeing(megabytes), "heap-use-after-free");
    }
#else
    GTEST_SKIP() << "only the build under AddressSanitizer checks for a use after free";
#endif
}

} // namespace
} // namespace test
