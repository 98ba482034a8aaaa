#pragma once

#include "base/bytes/Bytes.h"
#include "protocol/Fwd.h"
#include "protocol/wire/PaddedLength.h"

#include <protozero/varint.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cspb {

/// Writes wire values into a buffer of its own, which a Clear keeps for the next message. For one thread at a time.
class CodedOutputStream
{
public:
    /// Valid until the next write.
    ByteSpan Written() const { return {m_Buffer.data(), m_Size}; }
    void Clear() { m_Size = 0; }

    void WriteVarint(uint64_t value)
    {
        uint8_t* room = Reserve(protozero::max_varint_length);
        m_Size += protozero::add_varint_to_buffer(reinterpret_cast<char*>(room), value);
    }

    /// A number of four or eight bytes, lowest byte first.
    template <class T>
    void WriteFixed(T value)
    {
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(Reserve(sizeof value), &value, sizeof value);
        m_Size += sizeof value;
    }

    void WriteString(std::string_view text);

    /// A null message is written like one that holds nothing.
    void WriteMessage(const IMessage* message);

    /// A block is a nested message, a packed list or a map entry. Its length is not known beforehand, so it gets a
    /// varint padded to five bytes, which EndBlock fills in.
    [[nodiscard]] size_t BeginBlock()
    {
        Reserve(PaddedLength::kSize);
        m_Size += PaddedLength::kSize;
        return m_Size;
    }

    void EndBlock(size_t start)
    {
        const size_t length = m_Size - start;
        if (length > PaddedLength::kMax) [[unlikely]] {
            ThrowTooLong(length);
        }
        PaddedLength::Store(m_Buffer.data() + start - PaddedLength::kSize, length);
    }

private:
    uint8_t* Reserve(size_t count)
    {
        if (m_Buffer.size() - m_Size < count) [[unlikely]] {
            Grow(count);
        }
        return m_Buffer.data() + m_Size;
    }

    void Grow(size_t count);
    [[noreturn, gnu::noinline]] static void ThrowTooLong(size_t length);

    Bytes m_Buffer; // as long as it can hold; only the first m_Size bytes count
    size_t m_Size = 0;
};

} // namespace cspb
