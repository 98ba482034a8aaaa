/*
 * Encodes messages into framed byte streams with two codecs and checks what a frame reader gives
 * back, whatever the cut, byte order or flags, and which broken frames it refuses by throwing.
 * Streams come either from a codec's own Encode or from frames put together by hand, and go
 * through the reader in a loop of filling its window, committing the count and taking payloads
 * until none is whole. One key serves throughout as both key and initial vector.
 */
#include "base/bytes/ByteWriter.h"
#include "base/bytes/Encoding.h"
#include "base/compression/Lz4.h"
#include "base/crypto/Hash.h"
#include "net/codec/CPack.h"
#include "net/codec/FrameReader.h"
#include "net/codec/QELPack.h"
#include "net/socket/NetHelper.h"

#include <gmock/gmock.h>

namespace QEL {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

const Bytes kKey = ToBytes("0123456789abcdef");

// Makes a new reader for each call, so the stream must start at a frame's beginning. A piece is
// cut to the window's size, so the loop ends only while the drained reader still offers room.
std::vector<std::string> ReadAll(const IPack& pack, ByteSpan stream, size_t pieceSize = SIZE_MAX)
{
    FrameReader reader(pack, kKey);
    std::vector<std::string> payloads;
    while (!stream.empty()) {
        const size_t count = std::min({pieceSize, stream.size(), reader.Window().size()});
        std::ranges::copy(stream.first(count), reader.Window().begin());
        reader.Commit(count);
        stream = stream.subspan(count);
        while (const std::optional<PooledMemoryStream> payload = reader.Next()) {
            payloads.push_back(ToText(payload->Data()));
        }
    }
    return payloads;
}

Bytes CPackFrame(uint8_t flags, uint32_t checksum, ByteSpan data)
{
    ByteWriter frame;
    // The length counts the flags byte and the four checksum bytes but not itself: "abc" gives 8.
    frame.WriteCount(data.size() + 5);
    frame.WriteByte(flags);
    frame.WriteUInt32(checksum);
    frame.WriteBytes(data);
    return frame.Take();
}

TEST(Codec, BothCodecsReadTheirOwnFramesHoweverTheStreamIsCut)
{
    // More frames than there are indices, from empty to longer than the reader's first buffer.
    std::vector<std::string> payloads{std::string(40'000, '#'), std::string(16'380, '+')};
    for (int length = 69; length >= 0; --length) {
        payloads.emplace_back(length, static_cast<char>('0' + length));
    }

    const QELPack game;
    const CPack flagged;
    for (const IPack* pack : std::array<const IPack*, 2>{&game, &flagged}) {
        AesEncryptor encryptor(kKey, kKey);
        PooledMemoryStream stream;
        for (int index = 0; const std::string& payload : payloads) {
            // The encryptor is shared by all frames of a stream, and the index wraps to 0 after
            // kIndexCount - 1.
            pack->Encode(AsBytes(payload), stream, encryptor, index++ % IPack::kIndexCount);
        }
        // 1 and 3 split the four-byte length, 4 ends with it, 5 runs past it, and 100'000 exceeds
        // the 58,795 payload bytes, leaving the window as the limit.
        for (const size_t pieceSize : {1, 3, 4, 5, 4096, 100'000}) {
            EXPECT_TRUE(ReadAll(*pack, stream.Data(), pieceSize) == payloads) << pieceSize;
        }
    }
}

TEST(Codec, AFrameIsGivenAsSoonAsItIsWholeAndALengthAloneWaits)
{
    AesEncryptor encryptor(kKey, kKey);
    PooledMemoryStream stream;
    const QELPack pack;
    pack.Encode({}, stream, encryptor, 0);
    pack.Encode(AsBytes("nine byte"), stream, encryptor, 1);
    const ByteSpan bytes = stream.Data();

    FrameReader reader(pack, kKey);
    // Unlike ReadAll, this keeps one reader across calls, so a partial frame carries over; each
    // piece must fit the window.
    const auto receive = [&](ByteSpan piece) {
        std::ranges::copy(piece, reader.Window().begin());
        reader.Commit(piece.size());
        std::vector<std::string> payloads;
        while (const std::optional<PooledMemoryStream> payload = reader.Next()) {
            payloads.push_back(ToText(payload->Data()));
        }
        return payloads;
    };
    // An empty message is its zero length alone, so four bytes complete it. The next four only
    // announce 9 bytes.
    EXPECT_THAT(receive(bytes.first(4)), ElementsAre(""));
    EXPECT_THAT(receive(bytes.subspan(4, 4)), ElementsAre());
    EXPECT_THAT(receive(bytes.subspan(8)), ElementsAre("nine byte"));
}

TEST(Codec, TheLengthFollowsTheWiresByteOrder)
{
    const auto encode = [] {
        AesEncryptor encryptor(kKey, kKey);
        PooledMemoryStream frame;
        QELPack().Encode(AsBytes("nine byte"), frame, encryptor, 0);
        EXPECT_THAT(ReadAll(QELPack(), frame.Data()), ElementsAre("nine byte"));
        return ToHex(frame.Data());
    };
    // The length stays outside the encryption, so the same body is expected in both orders.
    const std::string body = ToHex(AesCtr(kKey, kKey).Transform(AsBytes("nine byte")));
    EXPECT_EQ(encode(), "09000000" + body);
    NetHelper::NetBigEndian = true;
    EXPECT_EQ(encode(), "00000009" + body);
    // The setting is static and would otherwise carry into later tests in this process.
    NetHelper::NetBigEndian = false;
}

TEST(Codec, CPackReadsEveryCombinationOfFlags)
{
    const std::string text(300, 'w');
    for (int options = 0; options < 8; ++options) {
        const auto flags = static_cast<uint8_t>(options << 5);
        // Compression comes before encryption, and the checksum covers the resulting bytes. Option
        // 5, for example, becomes flags 0xA0.
        Bytes data = flags & CPack::kCompressed ? Lz4::Zip(AsBytes(text)) : ToBytes(text);
        if (flags & CPack::kEncrypted) {
            data = AesCtr(kKey, kKey).Transform(data);
        }
        const Bytes frame = CPackFrame(flags, flags & CPack::kHasChecksum ? Crc32(data) : 0, data);
        EXPECT_THAT(ReadAll(CPack(), frame), ElementsAre(text)) << options;
    }
}

TEST(Codec, BrokenFramesAreRefused)
{
    // Lengths are read as signed, hence -1, and 4 is too short for the five header bytes. A
    // nonzero checksum is refused even without its flag.
    const std::pair<Bytes, std::string> cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, "frame length -1"},
        {{0x05, 0x00, 0x00, 0x04}, "frame length 67108869"},
        {{4, 0, 0, 0, 0, 0, 0, 0}, "no header"},
        {CPackFrame(3, 0, {}), "Recv error idx 3   lidx0"},
        {CPackFrame(CPack::kHasChecksum, 0xFFFFFFFF, AsBytes("abc")), "Recv error crc32 -1   ncrc32891568578"},
        {CPackFrame(0, 7, AsBytes("abc")), "Recv error crc32 7   ncrc320"},
        {CPackFrame(CPack::kCompressed, 0, Bytes{0, 0, 0}), "Recv Decode data null"},
        {CPackFrame(CPack::kCompressed, 0, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0}), "Recv Decode data null"},
        {CPackFrame(CPack::kCompressed, 0, Bytes{0x70, 0, 0, 0, 0x10, 'a'}), "Recv Decode data null"},
    };
    for (const auto& [stream, error] : cases) {
        EXPECT_THAT([&] { ReadAll(CPack(), stream); }, ThrowsMessage<FormatError>(HasSubstr(error)));
    }
    EXPECT_TRUE(Lz4::UnZip(Lz4::Zip({})).empty());
}

} // namespace
} // namespace QEL
