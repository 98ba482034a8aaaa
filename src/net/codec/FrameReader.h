#pragma once

#include "net/codec/IPack.h"
#include "net/socket/NetHelper.h"

#include <array>
#include <optional>

namespace QEL {

/// Splits the bytes that a connection receives into frames, and decodes them. For one thread.
///
///     reader.Commit(socket.Receive(reader.Window()));
///     while (auto payload = reader.Next()) { ... }
class FrameReader
{
public:
    /// The longest body that a message may have, and its id.
    static constexpr size_t kLongestFrame = (size_t{64} << 20) + 4;

    /// The codec must outlive the reader.
    FrameReader(const IPack& pack, ByteSpan sessionKey);

    /// Where the next bytes go. It is never empty once `Next` has given all that it has.
    std::span<uint8_t> Window() { return std::span(m_Buffer).subspan(m_End); }
    void Commit(size_t count) { m_End += count; }

    /// The payload of the next whole frame. Throws FormatError, after which the stream is beyond repair.
    /// A frame is given once its bytes are in, also one of no payload at the end of a read: held back for more bytes,
    /// it would wait for traffic that may never come.
    std::optional<PooledMemoryStream> Next()
    {
        // The common case, inline: a frame of a codec whose payload is its bytes decrypted lies whole in the buffer,
        // and nothing of another waits apart. It goes straight into a payload of its own.
        if (const size_t unread = m_End - m_Begin; m_TakesWholeFramesStraight && unread >= NetHelper::kLengthSize) {
            const uint8_t* const frame = m_Buffer.data() + m_Begin;
            if (const size_t length = NetHelper::ToUInt32({frame, NetHelper::kLengthSize});
                length <= unread - NetHelper::kLengthSize) {
                std::optional<PooledMemoryStream> payload(std::in_place);
                m_AesDecryptor.Transform({frame + NetHelper::kLengthSize, length}, payload->Extend(length));
                m_Begin += NetHelper::kLengthSize + length;
                return payload;
            }
        }
        return m_DecodesAsItArrives ? NextAsItArrives() : NextWhole();
    }

private:
    /// For other codecs: the frame waits in the buffer until it is whole, and is decoded in one piece.
    std::optional<PooledMemoryStream> NextWhole();
    /// For a codec whose payload is the frame's bytes decrypted: they go straight from the window into the payload as
    /// they arrive, so that nothing in the buffer is ever moved; a part of a length waits in bytes of its own.
    std::optional<PooledMemoryStream> NextAsItArrives();
    void MakeRoomFor(size_t size);

    const IPack& m_Pack;
    const bool m_DecodesAsItArrives; // a codec has no state, so this is the same for every frame
    // Whether such a codec's next frame starts in the buffer: no frame is still arriving, and no part of a length
    // waits apart.
    bool m_TakesWholeFramesStraight;
    AesDecryptor m_AesDecryptor;
    int m_RecvIdx = 0;
    Bytes m_Buffer; // grows with the longest frame, and never shrinks
    size_t m_Begin = 0;
    size_t m_End = 0;
    // The frame whose bytes are still arriving, for a codec that decodes them so.
    bool m_IsArriving = false;
    PooledMemoryStream m_Arriving;
    size_t m_ArrivingLeft = 0;
    std::array<uint8_t, NetHelper::kLengthSize> m_Length{};
    size_t m_LengthHave = 0;
};

} // namespace QEL
