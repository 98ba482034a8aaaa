#include "net/codec/PooledMemoryStream.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace QEL {
namespace {

TEST(PooledMemoryStream, AnEndedStreamsMemoryServesTheNextOne)
{
    const uint8_t* first = nullptr;
    {
        PooledMemoryStream stream;
        stream.Write(AsBytes("one frame"));
        first = stream.Data().data();
    }
    PooledMemoryStream next;
    next.Extend(4);
    EXPECT_EQ(next.Data().data(), first);

    // A stream that was moved from gives nothing back, and the one it was moved to still holds its bytes.
    PooledMemoryStream moved = std::move(next);
    EXPECT_TRUE(next.Data().empty());
    EXPECT_EQ(moved.Data().data(), first);
}

TEST(PooledMemoryStream, StreamsMayEndOnAnotherThreadAndAsTheirThreadEnds)
{
    std::optional<PooledMemoryStream> handedOver;
    std::thread([&] {
        // Made before the thread's shelf, so that it ends after the shelf is gone.
        thread_local std::optional<PooledMemoryStream> last;
        last.emplace();
        last->Write(AsBytes("the thread's last words"));
        handedOver.emplace();
        handedOver->Write(AsBytes("to the main thread"));
    }).join();
    EXPECT_EQ(ToText(handedOver->Data()), "to the main thread");
    handedOver.reset();
    PooledMemoryStream again;
    again.Write(AsBytes("still served"));
    EXPECT_EQ(ToText(again.Data()), "still served");
}

} // namespace
} // namespace QEL
