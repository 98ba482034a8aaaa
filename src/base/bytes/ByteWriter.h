#pragma once

#include "base/bytes/Bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <type_traits>
#include <utility>

namespace base {

/// Builds the bytes that a ByteReader reads.
class ByteWriter
{
public:
    size_t Size() const { return m_Data.size(); }
    const Bytes& Data() const { return m_Data; }
    /// Hands the bytes over and starts afresh.
    Bytes Take() { return std::exchange(m_Data, {}); }

    /// A number, an enumeration or a plain struct of them.
    template <class T>
    void Write(const T& value)
    {
        WriteBytes(BytesOf(value));
    }

    template <class T>
    void WriteBigEndian(T value)
    {
        auto bytes = BytesOf(value);
        std::reverse(bytes.begin(), bytes.end());
        WriteBytes(bytes);
    }

    /// The elements without their count.
    template <class Range>
    void WriteArray(const Range& values)
    {
        for (const auto& value : values) {
            Write(value);
        }
    }

    /// Overwrites a value written earlier, such as a length that was not yet known.
    template <class T>
    void WriteAt(size_t position, const T& value)
    {
        Overwrite(position, BytesOf(value));
    }

    void WriteBool(bool value) { Write(value); }
    void WriteByte(uint8_t value) { Write(value); }
    void WriteInt16(int16_t value) { Write(value); }
    void WriteUInt16(uint16_t value) { Write(value); }
    void WriteInt32(int32_t value) { Write(value); }
    void WriteUInt32(uint32_t value) { Write(value); }
    void WriteInt64(int64_t value) { Write(value); }
    void WriteUInt64(uint64_t value) { Write(value); }
    void WriteFloat(float value) { Write(value); }
    void WriteDouble(double value) { Write(value); }
    void WriteCount(size_t count) { WriteInt32(static_cast<int32_t>(count)); }

    void WriteVarUInt(uint64_t value);
    void WriteBytes(ByteSpan bytes);
    /// The text without its length.
    void WriteText(std::string_view text) { WriteBytes(AsBytes(text)); }
    /// The text after its length in bytes, as a variable-length number.
    void WriteString(std::string_view text);

private:
    template <class T>
    static std::array<uint8_t, sizeof(T)> BytesOf(const T& value)
    {
        return std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    }

    void Overwrite(size_t position, ByteSpan bytes);

    Bytes m_Data;
};

} // namespace base
