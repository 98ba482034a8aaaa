#include "net/codec/FrameReader.h"

#include "base/text/Format.h"
#include "base/text/FormatError.h"
#include "net/socket/NetHelper.h"

#include <cstring>

namespace QEL {
namespace {

using NetHelper::kLengthSize;

constexpr size_t kFirstBufferSize = size_t{16} << 10;

} // namespace

FrameReader::FrameReader(const IPack& pack, ByteSpan sessionKey)
    : m_Pack(pack),
      m_DecodesAsItArrives(pack.DecodesAsItArrives()),
      m_TakesWholeFramesStraight(m_DecodesAsItArrives),
      m_AesDecryptor(sessionKey, sessionKey),
      m_Buffer(kFirstBufferSize)
{}

std::optional<PooledMemoryStream> FrameReader::NextWhole()
{
    const ByteSpan unread = ByteSpan(m_Buffer).subspan(m_Begin, m_End - m_Begin);
    const size_t length = unread.size() < kLengthSize ? 0 : NetHelper::ToUInt32(unread);
    if (length > kLongestFrame) {
        throw FormatError(Format("Recv error: frame length {0}", static_cast<int32_t>(length)));
    }
    if (unread.size() < kLengthSize + length) {
        MakeRoomFor(kLengthSize + length);
        return std::nullopt;
    }

    std::optional<PooledMemoryStream> payload(std::in_place);
    m_Pack.Decode(unread.subspan(kLengthSize, length), *payload, m_AesDecryptor, m_RecvIdx);
    m_RecvIdx = (m_RecvIdx + 1) % IPack::kIndexCount;
    m_Begin += kLengthSize + length;
    return payload;
}

std::optional<PooledMemoryStream> FrameReader::NextAsItArrives()
{
    // `Next` takes a whole frame that starts in the buffer; what comes here is the rest of a frame or of a length that
    // a read cut, the start of a frame that is not whole yet, or nothing.
    if (!m_IsArriving) {
        uint32_t length = 0;
        if (m_LengthHave == 0 && m_End - m_Begin >= kLengthSize) {
            length = NetHelper::ToUInt32(ByteSpan(m_Buffer).subspan(m_Begin));
            m_Begin += kLengthSize;
        } else {
            // A read ended inside a length: its bytes wait apart, and the whole buffer is the window again.
            const size_t count = std::min(kLengthSize - m_LengthHave, m_End - m_Begin);
            std::memcpy(m_Length.data() + m_LengthHave, m_Buffer.data() + m_Begin, count);
            m_LengthHave += count;
            m_Begin += count;
            if (m_Begin == m_End) {
                m_Begin = m_End = 0;
            }
            if (m_LengthHave < kLengthSize) {
                m_TakesWholeFramesStraight = m_LengthHave == 0;
                return std::nullopt;
            }
            m_LengthHave = 0;
            length = NetHelper::ToUInt32(m_Length);
        }
        if (length > kLongestFrame) {
            throw FormatError(Format("Recv error: frame length {0}", static_cast<int32_t>(length)));
        }
        m_Arriving = PooledMemoryStream();
        m_ArrivingLeft = length;
        m_IsArriving = true;
    }
    // The payload grows as its bytes arrive, not on the word of a length alone.
    if (const size_t count = std::min(m_ArrivingLeft, m_End - m_Begin); count > 0) {
        m_AesDecryptor.Transform(ByteSpan(m_Buffer).subspan(m_Begin, count), m_Arriving.Extend(count));
        m_Begin += count;
        m_ArrivingLeft -= count;
    }
    if (m_Begin == m_End) {
        m_Begin = m_End = 0;
    }
    if (m_ArrivingLeft > 0) {
        m_TakesWholeFramesStraight = false;
        return std::nullopt;
    }
    m_IsArriving = false;
    m_TakesWholeFramesStraight = true;
    return std::move(m_Arriving);
}

void FrameReader::MakeRoomFor(size_t size)
{
    // Moving the start of a frame to the front costs a copy of it, so it waits until the frame would not fit.
    if (m_Begin == m_End) {
        m_Begin = m_End = 0;
    } else if (m_Begin > 0 && m_Begin + size > m_Buffer.size()) {
        std::memmove(m_Buffer.data(), m_Buffer.data() + m_Begin, m_End - m_Begin);
        m_End -= std::exchange(m_Begin, 0);
    }
    // The buffer grows as the bytes arrive, not on the word of a length alone.
    if (m_End == m_Buffer.size()) {
        m_Buffer.resize(std::min(size, 2 * m_Buffer.size()));
    }
}

} // namespace QEL
