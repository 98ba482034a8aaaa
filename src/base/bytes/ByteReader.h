#pragma once

#include "base/bytes/Bytes.h"
#include "base/text/FormatError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace base {

static_assert(std::endian::native == std::endian::little, "readers and writers copy little-endian values as they are");

/// A read went past the end of its data.
class EndOfData : public FormatError
{
public:
    using FormatError::FormatError;
};

/// Reads little-endian values from memory that it does not own. Every read is checked and throws EndOfData.
class ByteReader
{
public:
    explicit ByteReader(ByteSpan data) : m_Data(data) {}
    explicit ByteReader(Bytes&&) = delete;

    size_t Size() const { return m_Data.size(); }
    size_t Position() const { return m_Position; }
    size_t Remaining() const { return Size() - m_Position; }
    bool AtEnd() const { return Remaining() == 0; }
    void Seek(size_t position);
    void Skip(size_t count) { ReadSpan(count); }

    /// A view of the next bytes.
    ByteSpan ReadSpan(size_t count)
    {
        if (count > Remaining()) {
            ThrowEndOfData(count);
        }
        m_Position += count;
        return m_Data.subspan(m_Position - count, count);
    }

    /// A number, an enumeration or a plain struct of them.
    template <class T>
    T Read()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if constexpr (std::is_same_v<T, bool>) {
            return Read<uint8_t>() != 0;
        } else {
            T value;
            std::memcpy(&value, ReadSpan(sizeof(T)).data(), sizeof(T));
            return value;
        }
    }

    template <class T>
    T ReadBigEndian()
    {
        auto bytes = Read<std::array<uint8_t, sizeof(T)>>();
        std::reverse(bytes.begin(), bytes.end());
        return std::bit_cast<T>(bytes);
    }

    template <class T>
    std::vector<T> ReadArray(size_t count)
    {
        std::vector<T> values(CheckCount(count, sizeof(T)));
        std::generate(values.begin(), values.end(), [this] { return Read<T>(); });
        return values;
    }

    bool ReadBool() { return Read<bool>(); }
    uint8_t ReadByte() { return Read<uint8_t>(); }
    int16_t ReadInt16() { return Read<int16_t>(); }
    uint16_t ReadUInt16() { return Read<uint16_t>(); }
    int32_t ReadInt32() { return Read<int32_t>(); }
    uint32_t ReadUInt32() { return Read<uint32_t>(); }
    int64_t ReadInt64() { return Read<int64_t>(); }
    uint64_t ReadUInt64() { return Read<uint64_t>(); }
    float ReadFloat() { return Read<float>(); }
    double ReadDouble() { return Read<double>(); }

    /// Seven bits to a byte, lowest first.
    uint64_t ReadVarUInt();
    Bytes ReadBytes(size_t count);
    std::string ReadText(size_t byteCount);
    /// A text after its length in bytes, which is a variable-length number.
    std::string ReadString();

    /// A 32-bit count of elements that take at least `elementSize` bytes each. It throws if so many cannot follow,
    /// so the result is safe to allocate for.
    size_t ReadCount(size_t elementSize = 1);
    /// The same check for a count that was read in another way.
    size_t CheckCount(size_t count, size_t elementSize = 1) const;

private:
    [[noreturn]] void ThrowEndOfData(size_t wanted) const;

    ByteSpan m_Data;
    size_t m_Position = 0;
};

} // namespace base
