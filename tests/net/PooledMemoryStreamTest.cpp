#include "net/codec/PooledMemoryStream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    // More than a shelf holds, as the connection's thread makes payloads and the main thread ends them.
    std::vector<PooledMemoryStream> handedOver(3 * detail::StreamShelf::kSize);
    std::thread([&] {
        // Made before the thread's shelf, so that it ends after the shelf is gone.
        thread_local std::optional<PooledMemoryStream> last;
        last.emplace();
        last->Write(AsBytes("the thread's last words"));
        for (size_t index = 0; index < handedOver.size(); ++index) {
            handedOver[index] = PooledMemoryStream();
            handedOver[index].Write(AsBytes(std::to_string(index)));
        }
    }).join();
    for (size_t index = 0; index < handedOver.size(); ++index) {
        EXPECT_EQ(ToText(handedOver[index].Data()), std::to_string(index));
    }
    handedOver.clear();

    std::vector<PooledMemoryStream> again(handedOver.capacity());
    for (PooledMemoryStream& stream : again) {
        stream.Write(AsBytes("served again"));
        EXPECT_EQ(ToText(stream.Data()), "served again");
    }
}

} // namespace
} // namespace QEL
