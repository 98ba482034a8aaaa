#pragma once

#include "base/bytes/Bytes.h"
#include "protocol/Fwd.h"
#include "protocol/wire/PaddedLength.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace cspb {

/// Writes wire values into a buffer of its own, which a Clear keeps for the next message. For one thread at a time.
///
/// A message is a long run of small writes, so the generated code does not write through the stream: it carries the
/// place of the next byte in a register, asks once for room enough for a whole run of fields (`Ensure`), writes them
/// without further checks and hands the place back (`Commit`). Only a place that came from this stream since its last
/// growth may be given to it.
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

    /// A number of four or eight bytes, lowest byte first.
    template <class T>
    void WriteFixed(T value)
    {
        static_assert(std::endian::native == std::endian::little);
        uint8_t* place = Ensure(m_Next, sizeof value);
        std::memcpy(place, &value, sizeof value);
        m_Next = place + sizeof value;
    }

    /// Where the next byte goes.
    uint8_t* Next() const { return m_Next; }

    /// Everything before `place` is written.
    void Commit(uint8_t* place) { m_Next = place; }

    /// A place from which `count` bytes may be written: `place` itself, or the same spot once the buffer has grown.
    uint8_t* Ensure(uint8_t* place, size_t count)
    {
        if (static_cast<size_t>(m_End - place) < count) [[unlikely]] {
            return Grow(place, count);
        }
        return place;
    }

    /// A place as an offset from the start, which a growth of the buffer does not change.
    size_t OffsetOf(const uint8_t* place) const { return static_cast<size_t>(place - m_Buffer.data()); }

    /// Fills in the padded length before a block whose body began at the offset `start` and ends at `end`.
    void EndBlock(size_t start, const uint8_t* end)
    {
        uint8_t* body = m_Buffer.data() + start;
        const auto length = static_cast<size_t>(end - body);
        if (length > PaddedLength::kMax) [[unlikely]] {
            ThrowTooLong(length);
        }
        PaddedLength::Store(body - PaddedLength::kSize, length);
    }

    [[noreturn, gnu::noinline]] static void ThrowTooLong(size_t length);

private:
    size_t Size() const { return static_cast<size_t>(m_Next - m_Buffer.data()); }

    [[gnu::noinline]] uint8_t* Grow(uint8_t* place, size_t count);

    Bytes m_Buffer;            // as long as it can hold; only what lies before m_Next counts
    uint8_t* m_Next = nullptr; // in m_Buffer
    uint8_t* m_End = nullptr;  // of m_Buffer
};

} // namespace cspb
