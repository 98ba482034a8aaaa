#pragma once

#include "net/codec/IPack.h"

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
    std::optional<PooledMemoryStream> Next();

private:
    /// For a codec that decodes a frame's bytes as they arrive: they go straight into the payload, so that the buffer
    /// never holds more than a part of a length, and nothing in it is ever moved but that.
    std::optional<PooledMemoryStream> NextAsItArrives();
    void MakeRoomFor(size_t size);

    const IPack& m_Pack;
    const bool m_DecodesAsItArrives; // a codec has no state, so this is the same for every frame
    AesDecryptor m_AesDecryptor;
    int m_RecvIdx = 0;
    Bytes m_Buffer; // grows with the longest frame, and never shrinks
    size_t m_Begin = 0;
    size_t m_End = 0;
    std::optional<PooledMemoryStream> m_Arriving; // the payload of a frame whose bytes are still arriving
    size_t m_ArrivingLeft = 0;
};

} // namespace QEL
