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
    std::optional<PooledMemoryStream> Next() { return m_DecodesAsItArrives ? NextAsItArrives() : NextWhole(); }

private:
    /// For other codecs: the frame waits in the buffer until it is whole, and is decoded in one piece.
    std::optional<PooledMemoryStream> NextWhole();
    /// For a codec whose payload is the frame's bytes decrypted: they go straight from the window into the payload as
    /// they arrive, so that nothing in the buffer is ever moved; a part of a length waits in bytes of its own.
    std::optional<PooledMemoryStream> NextAsItArrives();
    void MakeRoomFor(size_t size);

    const IPack& m_Pack;
    const bool m_DecodesAsItArrives; // a codec has no state, so this is the same for every frame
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
