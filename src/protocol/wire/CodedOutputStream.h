#pragma once

#include "base/bytes/Bytes.h"
#include "protocol/Fwd.h"
#include "protocol/wire/PaddedLength.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace cspb {

/// Writes wire values into a buffer of its own, which a Clear keeps for the next message. For one thread at a time.
///
/// A message is a long run of small writes, so each one costs little: the place of the next byte is a pointer that
/// is stored once per write, and a field's tag goes out with its value after one check for room.
class CodedOutputStream
{
public:
    CodedOutputStream() = default;
    // A move hands on the buffer, into which the places point.
    CodedOutputStream(CodedOutputStream&& other) noexcept
        : m_Buffer(std::move(other.m_Buffer)),
          m_Next(std::exchange(other.m_Next, nullptr)),
          m_End(std::exchange(other.m_End, nullptr))
    {}
    CodedOutputStream& operator=(CodedOutputStream&& other) noexcept
    {
        m_Buffer.swap(other.m_Buffer);
        std::swap(m_Next, other.m_Next);
        std::swap(m_End, other.m_End);
        return *this;
    }

    /// Valid until the next write.
    ByteSpan Written() const { return {m_Buffer.data(), Size()}; }
    void Clear() { m_Next = m_Buffer.data(); }

    void WriteVarint(uint64_t value) { m_Next = PutVarint(Reserve(kLongestVarint), value); }

    void WriteTagAndVarint(uint32_t tag, uint64_t value)
    {
        m_Next = PutVarint(PutVarint(Reserve(kLongestTag + kLongestVarint), tag), value);
    }

    /// A number of four or eight bytes, lowest byte first.
    template <class T>
    void WriteFixed(T value)
    {
        m_Next = PutFixed(Reserve(sizeof value), value);
    }

    template <class T>
    void WriteTagAndFixed(uint32_t tag, T value)
    {
        m_Next = PutFixed(PutVarint(Reserve(kLongestTag + sizeof value), tag), value);
    }

    void WriteString(std::string_view text);
    void WriteTagAndString(uint32_t tag, std::string_view text);

    /// A null message is written like one that holds nothing.
    void WriteMessage(const IMessage* message);

    /// A block is a nested message, a packed list or a map entry. Its length is not known beforehand, so it gets a
    /// varint padded to five bytes, which EndBlock fills in.
    [[nodiscard]] size_t BeginBlock()
    {
        m_Next = Reserve(PaddedLength::kSize) + PaddedLength::kSize;
        return Size();
    }

    /// The same after the tag of its field.
    [[nodiscard]] size_t BeginTaggedBlock(uint32_t tag)
    {
        m_Next = PutVarint(Reserve(kLongestTag + PaddedLength::kSize), tag) + PaddedLength::kSize;
        return Size();
    }

    void EndBlock(size_t start)
    {
        const size_t length = Size() - start;
        if (length > PaddedLength::kMax) [[unlikely]] {
            ThrowTooLong(length);
        }
        PaddedLength::Store(m_Buffer.data() + start - PaddedLength::kSize, length);
    }

private:
    static constexpr size_t kLongestVarint = 10;
    static constexpr size_t kLongestTag = 5;

    size_t Size() const { return static_cast<size_t>(m_Next - m_Buffer.data()); }

    /// Where `count` bytes may be written.
    uint8_t* Reserve(size_t count)
    {
        if (static_cast<size_t>(m_End - m_Next) < count) [[unlikely]] {
            Grow(count);
        }
        return m_Next;
    }

    /// Seven bits to a byte, lowest first. Returns the place after it.
    static uint8_t* PutVarint(uint8_t* place, uint64_t value)
    {
        while (value >= 0x80) {
            *place++ = static_cast<uint8_t>(value | 0x80);
            value >>= 7;
        }
        *place++ = static_cast<uint8_t>(value);
        return place;
    }

    template <class T>
    static uint8_t* PutFixed(uint8_t* place, T value)
    {
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(place, &value, sizeof value);
        return place + sizeof value;
    }

    void Grow(size_t count);
    [[noreturn, gnu::noinline]] static void ThrowTooLong(size_t length);

    Bytes m_Buffer;            // as long as it can hold; only what lies before m_Next counts
    uint8_t* m_Next = nullptr; // in m_Buffer
    uint8_t* m_End = nullptr;  // of m_Buffer
};

} // namespace cspb
