// The shelves that keep the memory of freed messages.
#include "protocol/memory/MessageShelves.h"
#include "protocol/messages/base.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace cspb {
namespace {

// Sizes are grouped into classes, and a block given back is kept for its whole class, whatever
// size was first asked for.
TEST(MessageShelves, ABlockGivenBackServesTheNextOfItsSizeClassOnly)
{
    MessageShelves shelves;
    void* first = shelves.Take(40);
    shelves.Give(first, 40);
    EXPECT_EQ(shelves.Kept(33), 1u); // 33 to 48 bytes share a shelf
    EXPECT_EQ(shelves.Kept(49), 0u);

    // A request for 60 bytes lies outside the class of 33 to 48, so the kept block must not serve
    // it. 48 is the top of that class, so it gets the block back and leaves the shelf empty.
    void* other = shelves.Take(60);
    EXPECT_NE(other, first);
    EXPECT_EQ(shelves.Take(48), first);
    EXPECT_EQ(shelves.Kept(40), 0u);
    shelves.Give(other, 60);
    shelves.Give(first, 48);
}

TEST(MessageShelves, LargeBlocksPassThroughAndAFullShelfLetsGo)
{
    MessageShelves shelves;
    void* large = shelves.Take(MessageShelves::kLargest + 1);
    shelves.Give(large, MessageShelves::kLargest + 1);
    EXPECT_EQ(shelves.Kept(MessageShelves::kLargest + 1), 0u);

    constexpr std::size_t kSize = 256;
    const std::size_t room = MessageShelves::kKeptBytes / kSize;
    std::vector<void*> blocks;
    // The blocks are all taken before one is given back, since taking and giving in turn would
    // reuse a single block and never fill the shelf. The last ten then find no room.
    for (std::size_t i = 0; i < room + 10; ++i) {
        blocks.push_back(shelves.Take(kSize));
    }
    for (void* block : blocks) {
        shelves.Give(block, kSize);
    }
    EXPECT_EQ(shelves.Kept(kSize), room);
    EXPECT_EQ(MessageShelves::Rounded(kSize - 1), kSize);
    EXPECT_EQ(MessageShelves::Rounded(1), MessageShelves::kGranule);
}

TEST(MessageShelves, AMessageMadeOnOneThreadMayBeFreedOnAnother)
{
    std::vector<Ptr<Coord>> made(100);
    std::thread maker([&] {
        for (Ptr<Coord>& coord : made) {
            coord = New<Coord>();
            coord->X = 7;
        }
    });
    maker.join();
    for (const Ptr<Coord>& coord : made) {
        EXPECT_EQ(coord->X, 7);
    }
    // Clearing the pointers only releases the messages; the next call frees them, here on a thread
    // other than the one that made them.
    made.clear();
    EXPECT_GT(FreeReleasedObjects(), 0u);
    EXPECT_NE(MessageShelves::ThisThread(), nullptr);
}

} // namespace
} // namespace cspb
